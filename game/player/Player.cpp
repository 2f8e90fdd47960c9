#include "game/player/Player.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/combat/CharacterData.h"
#include "game/core/DamageTaker.h"
#include "game/player/PlayerPart.h"

namespace rb {

namespace {
const ComponentRegistration<Player> kRegistration{"Player"};
}

Player::Player() = default;
Player::~Player() = default;

void Player::Fields(FieldVisitor& v) {
    v("_playerData", _playerData, Required{});
    v("_shootTarget", _shootTarget, Required{});
    v("_missTargets", _missTargets);
}

void Player::CheckContent(ContentCheck& check) const { check.NotEmpty("_missTargets", _missTargets); }

int Player::MaxHitPoints() const { return _damageTaker ? _damageTaker->MaxHitPoints() : 0; }
int Player::CurrentHitPoints() const { return _damageTaker ? _damageTaker->CurrentHitPoints() : 0; }

void Player::TakeDamage(int damage, BulletType bulletType) {
    if (_damageTaker) _damageTaker->TakeDamage(damage, bulletType);
}

Vector3 Player::HitTarget() const {
    const Transform* target = _shootTarget.Get();
    return target ? target->position() : transform().position();
}

Vector3 Player::MissTarget() const {
    if (_missTargets.empty()) return HitTarget();  // reported at load; never a read past the end
    const Transform* target = _missTargets[static_cast<size_t>(Random::Range(0, static_cast<int>(_missTargets.size())))].Get();
    return target ? target->position() : HitTarget();
}

void Player::Awake() {
    _damageTaker = GetComponent<DamageTaker>();
    if (_damageTaker) _damageTaker->Init(_playerData ? _playerData->HitPoints : 0);

    std::vector<PlayerPart*> parts;
    gameObject().GetComponentsInChildren(parts, false);
    _playerParts.clear();
    _playerParts.reserve(parts.size());
    for (PlayerPart* part : parts) {
        part->SetParent(*this);
        _playerParts.emplace_back(part);
    }
}

}  // namespace rb
