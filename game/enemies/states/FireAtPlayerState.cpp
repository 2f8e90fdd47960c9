/*
 * Tries to fire on entry and on every tick, then turns the body. A shot runs as a sequence on the
 * enemy: it waits, fetches the player and weapon again, picks a target point and hands it to the
 * weapon. The state must be owned by a shared_ptr, because each shot keeps it alive through
 * shared_from_this.
 */
#include "game/enemies/states/FireAtPlayerState.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "game/combat/Weapon.h"
#include "game/core/Helper.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/IEnemyAnimator.h"
#include "game/player/Player.h"

namespace rb {

void FireAtPlayerState::OnEnter() { TryFire(); }

void FireAtPlayerState::Tick() {
    TryFire();
    FacePlayer();
}

// Armed means the car handed over the bullet settings and the level's pool.
bool FireAtPlayerState::CanFight() const {
    const Weapon* weapon = _weapon.Get();
    return _enemy.Player() && weapon && weapon->_bulletData && weapon->pool();
}

void FireAtPlayerState::TryFire() {
    // CanFight goes first: it proves the weapon exists before it is dereferenced.
    if (!CanFight() || _weapon->IsWaitNextBullet()) return;
    _enemy.StartSequence(Shot(shared_from_this()));
    if (IEnemyAnimator* animator = _animator.Get()) animator->PlayShoot();
}

void FireAtPlayerState::FacePlayer() {
    if (!CanFight()) return;
    Transform& body = _enemy.transform();
    const Vector3 d = _enemy.Player()->transform().position() - body.position();
    const float length = glm::length(d);
    const Vector3 n = length > kMinFacingDistance ? d / length : Vector3(0.0f);
    body.SetRotation(math::LookRotation(Vector3(n.x, 0.0f, n.z), math::kUp));
}

Sequence FireAtPlayerState::Shot(std::shared_ptr<FireAtPlayerState> self) {
    co_await Helper::GetWait(kShotDelay);
    // Fetched again because either may have gone during the wait.
    const Player* player = self->_enemy.Player();
    Weapon* weapon = self->_weapon.Get();
    if (!player || !weapon) co_return;
    const float r = Random::Range(0.0f, 1.0f);
    // With a hit chance of 0.25, a draw of 0.2 takes the hit target and 0.25 the miss target.
    self->_playerTarget = r < self->_hitChance ? player->HitTarget() : player->MissTarget();
    weapon->TryShoot(self->_playerTarget, false);
}

}  // namespace rb
