/*
 * Joins a soldier's body parts, hit points and state machine. Awake claims the parts and builds
 * the behaviour, OnEnable starts listening to the parts, and their hits then reach TakeDamage. A
 * hit does not switch states itself: it lowers the hit points and sets IsTakingHit, and the
 * machine's transitions read these, together with Timer and _playerIsNear, when Update ticks it.
 * Die is the part that acts at once, throwing the body parts without waiting for the machine.
 */
#include "game/enemies/Enemy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/CharacterData.h"
#include "game/combat/Weapon.h"
#include "game/core/DamageTaker.h"
#include "game/core/MyVibration.h"
#include "game/core/StateMachine.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/IEnemyAnimator.h"
#include "game/enemies/states/CelebratePlayerDieState.h"
#include "game/enemies/states/EnemyDieState.h"
#include "game/enemies/states/EnemyTakeHitState.h"
#include "game/enemies/states/FireAtPlayerState.h"
#include "game/enemies/states/IdleEnemyState.h"
#include "game/enemies/states/RotateTowardsPlayerState.h"
#include "game/player/Player.h"

namespace rb {

namespace {
const ComponentRegistration<Enemy> kRegistration{"Enemy"};
}

Enemy::Enemy() = default;
// Defined here, where StateMachine is a complete type, as destroying the unique_ptr to it
// requires.
Enemy::~Enemy() = default;

void Enemy::Fields(FieldVisitor& v) {
    v("_hitChance", _hitChance, Range{0, 1});
    v("characterData", characterData, Required{});
    v("_weapon", _weapon);  // only soldiers that never fire go without
    v("IsBossPart", IsBossPart);
}

Weapon* Enemy::weapon() const { return _weapon.Get(); }

// Without a DamageTaker both counts read 0, so the soldier counts as dead: TakeDamage ignores hits
// and the die transition holds.
int Enemy::MaxHitPoints() const { return _damageTaker ? _damageTaker->MaxHitPoints() : 0; }
int Enemy::CurrentHitPoints() const { return _damageTaker ? _damageTaker->CurrentHitPoints() : 0; }

void Enemy::Awake() {
    _enemyAnimator = Ref<IEnemyAnimator>(GetComponent<IEnemyAnimator>());
    _damageTaker = GetComponent<DamageTaker>();
    if (_damageTaker) _damageTaker->Init(characterData ? characterData->HitPoints : 0);

    std::vector<EnemyPart*> parts;
    // The false leaves out inactive children, so a part switched on later is not claimed.
    gameObject().GetComponentsInChildren(parts, false);
    _enemyParts.clear();
    _enemyParts.reserve(parts.size());
    for (EnemyPart* part : parts) {
        part->SetParent(*this);
        _enemyParts.emplace_back(part);
    }

    SetStateMachine();
}

IState* Enemy::currentState() const { return _stateMachine ? _stateMachine->currentState() : nullptr; }

void Enemy::Update() {
    if (_stateMachine) _stateMachine->Tick();
}

void Enemy::SetStateMachine(rb::Player& player) {
    _player = Ref<rb::Player>(&player);
    SetStateMachine();
}

void Enemy::Activate(std::shared_ptr<BulletData> bulletData, BulletPool& bulletPool) {
    if (_weapon) _weapon->Init(std::move(bulletData), bulletPool);
    // Set even without a weapon; the way out of the idle state to the first-shot pause waits for
    // this flag.
    _playerIsNear = true;
}

StateMachine& Enemy::NewStateMachine() {
    // The old states stay alive as long as a sequence they started still holds them.
    _stateMachine = std::make_unique<StateMachine>();
    // The list is emptied only after the old machine is gone, as that machine was given references
    // to these states.
    _states.clear();
    return *_stateMachine;
}

void Enemy::SetStateMachine() {
    StateMachine& machine = NewStateMachine();
    auto& idle = AddState(std::make_shared<IdleEnemyState>());
    auto& delay = AddState(
        std::make_shared<RotateTowardsPlayerState>(*this, Random::Range(kMinFirstShotDelay, kMaxFirstShotDelay)));
    auto& fire = AddState(std::make_shared<FireAtPlayerState>(*this, _enemyAnimator, _weapon, _hitChance));
    auto& die = AddState(std::make_shared<EnemyDieState>(*this, kDestroyDelay));
    auto& takeHit = AddState(std::make_shared<EnemyTakeHitState>(*this, _enemyAnimator, kTakeHitPause));
    auto& celebrate = AddState(std::make_shared<CelebratePlayerDieState>(*this, _enemyAnimator));

    machine.AddTransition(idle, delay, [this] { return _playerIsNear; });
    // Strictly below zero: a Timer at exactly 0 still waits.
    machine.AddTransition(delay, fire, [this] { return Timer < 0.0f; });
    machine.AddTransition(takeHit, fire, [this] { return Timer < 0.0f; });
    // Only a firing soldier starts to cheer; one that flinches goes back to firing first. Without
    // a player the test is false.
    machine.AddTransition(fire, celebrate, [this] {
        const rb::Player* player = _player.Get();
        return player && player->CurrentHitPoints() <= 0;
    });
    // Dying is tested before the flinch: the killing hit also marks IsTakingHit.
    machine.AddAnyTransition(die, [this] { return CurrentHitPoints() <= 0; });
    machine.AddAnyTransition(takeHit, [this] { return IsTakingHit; });
    machine.SetState(idle);
}

// The parts are claimed once, at creation; listening follows enabling, so a soldier switched off
// and on again still hears its parts.
void Enemy::OnEnable() {
    // A second subscription would make one hit count twice.
    if (_subscribed) return;
    for (const Ref<EnemyPart>& part : _enemyParts)
        if (part) part->OnTakeDamage.Add(this, &Enemy::TakeDamage);
    _subscribed = true;
}

void Enemy::OnDisable() {
    if (!_subscribed) return;
    for (const Ref<EnemyPart>& part : _enemyParts)
        if (part) part->OnTakeDamage.Remove(this, &Enemy::TakeDamage);
    _subscribed = false;
}

void Enemy::TakeDamage(int damage, BulletType bulletType) {
    // Parts can still report hits after death; this return keeps Die, and so OnDeath, from running
    // again.
    if (CurrentHitPoints() <= 0) return;
    OnTakeDamage.Raise(damage, bulletType);
    if (_damageTaker) _damageTaker->TakeDamage(damage, bulletType);
    IsTakingHit = true;
    MyVibration::Haptic(bulletType == BulletType::Headshot ? MyHapticTypes::MediumImpact : MyHapticTypes::LightImpact);
    if (CurrentHitPoints() > 0) return;
    Die(bulletType);
}

void Enemy::Die(BulletType bulletType) {
    if (_weapon) _weapon->StopMuzzleFlash();
    // Switched off before the parts are let go, so it no longer poses them as they fly.
    if (_enemyAnimator) _enemyAnimator->DisableAnimator();
    // Every part is freed before any is thrown, so that no thrown part drags a kinematic one.
    for (const Ref<EnemyPart>& part : _enemyParts)
        if (part) part->EnableRigidbody();
    for (const Ref<EnemyPart>& part : _enemyParts) {
        if (!part) continue;
        const Vector2 c = Random::InsideUnitCircle();
        // The point's y is never below -1, so the upward share stays between 0 and 2 before
        // scaling: a point (0.6, -0.5) gives (0.6, 0.5, 0) times 4.5, that is (2.7, 2.25, 0).
        // There is no push along z.
        part->PlayFallOff((math::kUp + Vector3(c.x, c.y, 0.0f)) * kFallOffForce);
    }
    OnDeath.Raise(*this, bulletType);
}

}  // namespace rb
