/*
 * Routes damage to the player, hands out the points enemies shoot at, and builds the table of
 * states that takes a level from weapon choice to win or death. The hit points live in the
 * DamageTaker component; the table finds a death by polling them, not through a call from
 * TakeDamage. Awake collects the sibling components and the body parts, Start builds the table,
 * and LateUpdate ticks it. The weapon is looked up through the hands manager each time, so a
 * switch made there shows here.
 */
#include "game/player/Player.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/combat/CharacterData.h"
#include "game/core/DamageTaker.h"
#include "game/combat/Weapon.h"
#include "game/core/Level.h"
#include "game/core/StateMachine.h"
#include "game/feel/FeelSignals.h"
#include "game/player/PlayerAim.h"
#include "game/player/PlayerHandsManager.h"
#include "game/player/PlayerPart.h"
#include "game/player/states/ChooseWeaponState.h"
#include "game/player/states/CompleteMissionState.h"
#include "game/player/states/DieState.h"
#include "game/player/states/GunBlazeState.h"
#include "game/player/states/IdleInCarState.h"
#include "game/player/states/ReloadState.h"
#include "game/player/states/SwitchWeaponState.h"
#include "game/player/states/TriggerEnemiesWave.h"
#include "game/road/EnemyWavesList.h"

namespace rb {

namespace {
const ComponentRegistration<Player> kRegistration{"Player"};
}

Player::Player() = default;
// Defined here, not in the header: the header only forward-declares the states, and destroying the
// unique_ptr members needs their full types.
Player::~Player() = default;

void Player::Fields(FieldVisitor& v) {
    v("_playerData", _playerData, Required{});
    v("_shootTarget", _shootTarget, Required{});
    v("_missTargets", _missTargets);
    v("_playerHandsManager", _playerHandsManager);
    v("_enemyWavesList", _enemyWavesList);
    v("_currentLevel", _currentLevel);
}

void Player::CheckContent(ContentCheck& check) const { check.NotEmpty("_missTargets", _missTargets); }

int Player::MaxHitPoints() const { return _damageTaker ? _damageTaker->MaxHitPoints() : 0; }
// Without a damage taker, as before Awake, this is 0, so IsAlive is false.
int Player::CurrentHitPoints() const { return _damageTaker ? _damageTaker->CurrentHitPoints() : 0; }

void Player::TakeDamage(int damage, BulletType bulletType) {
    if (!_damageTaker) return;
    const bool wasAlive = _damageTaker->IsAlive();  // a hit on the fallen player is felt by nobody
    // Being alive is read before this call because the killing hit must still be felt: with 10
    // points left and a hit of 25 the signal goes out, carrying the full 25.
    _damageTaker->TakeDamage(damage, bulletType);
    if (wasAlive) FeelSignals::PlayerDamaged.Raise(damage, bulletType);
}

Vector3 Player::HitTarget() const {
    const Transform* target = _shootTarget.Get();
    // Without a shoot target the shots go to the player's own position.
    return target ? target->position() : transform().position();
}

Vector3 Player::MissTarget() const {
    if (_missTargets.empty()) return HitTarget();  // reported at load; never a read past the end
    // The index relies on Range leaving out its upper bound: with three targets it must draw 0, 1
    // or 2.
    const Transform* target = _missTargets[static_cast<size_t>(Random::Range(0, static_cast<int>(_missTargets.size())))].Get();
    return target ? target->position() : HitTarget();
}

rb::Weapon& Player::Weapon() const { return _playerHandsManager->CurrentWeapon(); }

void Player::EndMission(bool isWin) {
    if (isWin) {
        OnPlayerWin.Raise();
        return;
    }
    OnDeath.Raise(*this, BulletType::EnemyBullet);
    if (_playerHandsManager) _playerHandsManager->LowerHands();
}

void Player::TriggerNextEnemiesWave() {
    if (_enemyWavesList) _enemyWavesList->TriggerNewWave();
}

IState* Player::currentState() const { return _stateMachine ? _stateMachine->currentState() : nullptr; }

void Player::Awake() {
    _damageTaker = GetComponent<DamageTaker>();
    _playerAim = GetComponent<PlayerAim>();
    // Missing player data gives the damage taker 0 hit points to start from.
    if (_damageTaker) _damageTaker->Init(_playerData ? _playerData->HitPoints : 0);

    std::vector<PlayerPart*> parts;
    gameObject().GetComponentsInChildren(parts, false);
    _playerParts.clear();
    _playerParts.reserve(parts.size());
    for (PlayerPart* part : parts) {
        // Each part learns its owner, so that a hit on it can be passed back to this player.
        part->SetParent(*this);
        _playerParts.emplace_back(part);
    }
}

// Without its hands, waves, level and aim the player is a target only (as the soldiers' own
// fixtures place it) and has no behaviour.
void Player::Start() {
    if (_playerHandsManager && _enemyWavesList && _currentLevel && _playerAim) SetStateMachine();
}

void Player::LateUpdate() {
    if (_stateMachine) _stateMachine->Tick();
}

bool Player::IsReloading() const { return Weapon().IsReloading(); }

// The order of the transitions decides ties: a state's own come first, in the order added, and a
// death is noticed only once none of them holds.
void Player::SetStateMachine() {
    // The conditions below outlive this function. They refer to the components themselves, not to
    // these local names, so the components must live as long as the machine is ticked.
    PlayerHandsManager& hands = *_playerHandsManager;
    PlayerAim& aim = *_playerAim;
    EnemyWavesList& waves = *_enemyWavesList;
    Level& level = *_currentLevel;
    _stateMachine = std::make_unique<StateMachine>();
    _chooseWeapon = std::make_unique<ChooseWeaponState>(*this, hands, aim);
    _triggerEnemiesWave = std::make_unique<TriggerEnemiesWave>(*this);
    _gunBlaze = std::make_unique<GunBlazeState>(*this, hands, aim);
    _reload = std::make_unique<ReloadState>(*this, hands);
    _switchWeapon = std::make_unique<SwitchWeaponState>(*this);
    _idleInCar = std::make_unique<IdleInCarState>(*this, hands);
    _die = std::make_unique<DieState>(*this);
    _completeMission = std::make_unique<CompleteMissionState>(*this, hands);

    StateMachine& machine = *_stateMachine;
    machine.AddTransition(*_chooseWeapon, *_triggerEnemiesWave, [&level] { return level.LevelStarted; });
    // This condition and the next are opposites, so one of them holds whenever the state is
    // checked: waves left lead to the car, none left to the end of the mission.
    machine.AddTransition(*_triggerEnemiesWave, *_idleInCar, [&waves] { return !waves.AllWavesClear(); });
    machine.AddTransition(*_triggerEnemiesWave, *_completeMission, [&waves] { return waves.AllWavesClear(); });
    // Aiming is listed before the cleared wave and the reload. With a finger down during a reload,
    // idle goes to firing first, and firing then goes on to the reload.
    machine.AddTransition(*_idleInCar, *_gunBlaze, [&aim] { return aim.IsAim(); });
    machine.AddTransition(*_idleInCar, *_triggerEnemiesWave, [&waves] { return waves.CurrentWaveEliminated(); });
    machine.AddTransition(*_gunBlaze, *_triggerEnemiesWave, [&waves] { return waves.CurrentWaveEliminated(); });
    machine.AddTransition(*_gunBlaze, *_idleInCar, [&aim] { return !aim.IsAim(); });
    machine.AddTransition(*_idleInCar, *_reload, [this] { return IsReloading(); });
    machine.AddTransition(*_gunBlaze, *_reload, [this] { return IsReloading(); });
    // A finished reload leads to idle even with the finger still down; idle's own aim transition
    // then resumes the firing.
    machine.AddTransition(*_reload, *_idleInCar, [this] { return !IsReloading(); });
    // This transition and the next differ only in IsReloading, so a living player leaves the
    // switch state by one of them once the hands are done.
    machine.AddTransition(*_switchWeapon, *_idleInCar,
                          [this, &hands] { return IsAlive() && !hands.IsChangeWeapon() && !IsReloading(); });
    machine.AddTransition(*_switchWeapon, *_reload,
                          [this, &hands] { return IsAlive() && !hands.IsChangeWeapon() && IsReloading(); });
    machine.AddAnyTransition(*_die, [this] { return CurrentHitPoints() <= 0; });
    // Needing IsAlive keeps this apart from the death above, so the two cannot hold together.
    // Needing LevelStarted keeps a switch made before the run in the weapon choice; otherwise it
    // would lead on to idle and skip the first wave trigger.
    machine.AddAnyTransition(*_switchWeapon,
                             [this, &hands, &level] { return IsAlive() && hands.IsChangeWeapon() && level.LevelStarted; });
    machine.SetState(*_chooseWeapon);
}

}  // namespace rb
