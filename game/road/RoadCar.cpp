#include "game/road/RoadCar.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/CharacterData.h"
#include "game/core/MyVibration.h"
#include "game/core/WowExtensions.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/road/CarPart.h"
#include "game/road/FightPosition.h"
#include "game/road/LostControlTracker.h"
#include "game/road/WheelMarksList.h"
#include "game/road/WheelRotate.h"
#include "game/road/states/AttackPlayerState.h"
#include "game/road/states/CarDieState.h"
#include "game/road/states/CarMoveToDitch.h"
#include "game/road/states/FollowWaveState.h"
#include "game/road/states/MoveToFightPositionState.h"

namespace rb {

namespace {
const ComponentRegistration<RoadCar> kRegistration{"RoadCar"};
}

RoadCar::RoadCar() = default;
RoadCar::~RoadCar() = default;

void RoadCar::Fields(FieldVisitor& v) {
    v("_bulletData", _bulletData);
    v("_data", _data, Required{});
    v("_passengers", _passengers);
    v("_colors", _colors);
    v("_onePartHp", _onePartHp, Min{0.0f});
    v("_explosionData", _explosionData);
    v("_lostControlTracker", _lostControlTracker, Required{});
    v("_solid", _solid);
    v("_parts", _parts);
    v("_wheels", _wheels);
    v("_wheelMarksList", _wheelMarksList);
    v("_collider", _collider);
    v("_isBossCopter", _isBossCopter);
    v("_isBossCar", _isBossCar);
    v("_groundWind", _groundWind);
    v("_wiggleTime", _wiggleTime, Min{0.01f});
    v("_wiggleAmplitudeZ", _wiggleAmplitudeZ);
    v("_wiggleAmplitudeX", _wiggleAmplitudeX);
}

void RoadCar::CheckContent(ContentCheck& check) const {
    // Every part wears one colour drawn from the list at creation.
    check.NotEmpty("_colors", _colors);
    // The states move the car's own body, the transform everything aboard rides with.
    if (!GetComponent<Rigidbody>()) check.Error("", "a road car needs a Rigidbody on its own object");
}

int RoadCar::MaxHitPoints() const { return _data ? _data->HitPoints : 0; }

Transform* RoadCar::MoveTarget() const { return _fightPosition ? &_fightPosition->transform() : nullptr; }

void RoadCar::Awake() {
    _hitPoints = _data ? _data->HitPoints : 0;
    _rigidbody = GetComponent<Rigidbody>();

    std::vector<CarPart*> parts;
    gameObject().GetComponentsInChildren(parts, true);
    _carParts.assign(parts.begin(), parts.end());
    const Color* color = WowExtensions::GetRandomElement(_colors);
    for (CarPart* part : parts) {
        if (color) part->SetColor(*color);
        part->SetPartHitPoints(_onePartHp).SetParent(*this);
    }
    KeepSoldiersApart();
    BuildStateMachine();
}

void RoadCar::KeepSoldiersApart() {
    // Soldiers sit close together in a car; when one dies his freed parts and armour would catch on
    // his neighbours' (still carried) ones and hang in the air instead of falling off the car.
    std::vector<Enemy*> soldiers;
    gameObject().GetComponentsInChildren(soldiers, true);
    std::vector<std::vector<Rigidbody*>> bodies(soldiers.size());
    for (size_t i = 0; i < soldiers.size(); ++i) soldiers[i]->gameObject().GetComponentsInChildren(bodies[i], true);
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j)
            for (Rigidbody* a : bodies[i])
                for (Rigidbody* b : bodies[j]) a->IgnoreCollision(*b);
}

void RoadCar::BuildStateMachine() {
    if (!_rigidbody || !_data || !_lostControlTracker) return;  // content without them was refused at load
    Rigidbody& body = *_rigidbody;
    const Vector2 attackAmplitude = _wiggleAmplitudeZ * 0.5f;
    _followWave = std::make_unique<FollowWaveState>(*this, body, _wiggleAmplitudeZ, _wiggleAmplitudeX, _wiggleTime);
    _moveToFightPosition = std::make_unique<MoveToFightPositionState>(*this, body, *_data);
    _attackPlayer = std::make_unique<AttackPlayerState>(*this, body, attackAmplitude, _wiggleTime);
    _die = std::make_unique<CarDieState>(*this, _carParts, _passengers, *_lostControlTracker, _explosionData);
    _moveToDitch = std::make_unique<CarMoveToDitch>(*this, body, *_data, *_lostControlTracker, _wheelMarksList.Get());

    _stateMachine.AddTransition(*_followWave, *_moveToFightPosition, [this] { return IsMoving; });
    _stateMachine.AddTransition(*_moveToFightPosition, *_attackPlayer, [this] { return !IsMoving; });
    _stateMachine.AddAnyTransition(*_die, [this] { return _hitPoints <= 0; });
    _stateMachine.AddAnyTransition(*_moveToDitch, [this] {
        return _hitPoints > 0 && _lostControlTracker && _lostControlTracker->IsLostControl();
    });
    _stateMachine.SetState(*_followWave);
}

void RoadCar::Update() { _stateMachine.Tick(); }

void RoadCar::OnEnable() { ListenToParts(true); }
void RoadCar::OnDisable() { ListenToParts(false); }

void RoadCar::ListenToParts(bool listen) {
    if (_listeningToParts == listen) return;
    _listeningToParts = listen;
    for (const Ref<CarPart>& part : _carParts) {
        if (!part) continue;
        part->OnTakeDamage.Remove(this, &RoadCar::TakeDamage);
        part->OnDeath.Remove(this, &RoadCar::PartFellOff);
        if (!listen) continue;
        part->OnTakeDamage.Add(this, &RoadCar::TakeDamage);
        part->OnDeath.Add(this, &RoadCar::PartFellOff);
    }
}

// A part that fell off is no longer the car's: its later hits do not reach the car, and the
// explosion leaves it where it lies.
void RoadCar::PartFellOff(IDamageable& part, BulletType) {
    part.OnTakeDamage.Remove(this, &RoadCar::TakeDamage);
    part.OnDeath.Remove(this, &RoadCar::PartFellOff);
    std::erase_if(_carParts, [&part](const Ref<CarPart>& p) { return static_cast<IDamageable*>(p.Get()) == &part; });
}

void RoadCar::TakeDamage(int damage, BulletType bulletType) {
    if (_hitPoints < 1) return;
    _hitPoints -= damage;
    OnTakeDamage.Raise(damage, bulletType);
    if (_hitPoints > 0) return;
    if (_wheelMarksList) _wheelMarksList->StopTrails();
    // The kill recorder pays the boss rewards on these kinds, whatever the last hit was.
    const BulletType kind = _isBossCar ? BulletType::BossCar : _isBossCopter ? BulletType::Boss : bulletType;
    OnDeath.Raise(*this, kind);
    if (_collider) _collider->SetEnabled(false);
    MyVibration::Haptic(MyHapticTypes::MediumImpact);
}

void RoadCar::StartMove(FightPosition& fightPosition, Player* player, BulletPool* bulletPool) {
    _fightPosition = Ref<FightPosition>(fightPosition);
    _player = Ref<Player>(player);
    _bulletPool = Ref<BulletPool>(bulletPool);
    if (_solid) _solid->SetActive(false);
    if (_parts) _parts->SetActive(true);
    if (_wheels) _wheels->Init();
    if (_lostControlTracker) _lostControlTracker->Init(fightPosition);
    IsMoving = true;
    if (player)
        for (const Ref<Enemy>& passenger : _passengers)
            if (passenger) passenger->SetStateMachine(*player);
}

// The soldiers open fire once the car has reached its place in the fight.
void RoadCar::StartAttackPlayer() {
    if (_isBossCopter && _groundWind) _groundWind->Play();
    if (!_bulletData || !_bulletPool) return;
    for (const Ref<Enemy>& passenger : _passengers)
        if (passenger) passenger->Activate(_bulletData, *_bulletPool);
}

void RoadCar::PlayTrails() {
    if (IsAlive() && _wheelMarksList) _wheelMarksList->PlayTrails();
}

void RoadCar::StopTrails() {
    if (IsAlive() && _wheelMarksList) _wheelMarksList->StopTrails();
}

// Out of control the car wrecks whatever it runs into, and itself with it. Its own parts and the
// soldiers aboard ride inside its volume (a wheel shot off tumbles through it): they are not
// something it runs into.
void RoadCar::OnTriggerEnter(Collider& other) {
    if (!IsAlive() || !_lostControlTracker || !_lostControlTracker->IsLostControl()) return;
    if (other.transform().IsChildOf(transform())) return;
    if (auto* damageable = other.GetComponent<IDamageable>()) damageable->TakeDamage(kDeadlyDamage, BulletType::Explosive);
    TakeDamage(kDeadlyDamage, BulletType::Explosive);
}

}  // namespace rb
