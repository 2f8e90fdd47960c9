#pragma once
// The player as the soldiers see it: a target with hit points, a point their shots go to when they
// are meant to hit, and points around it for the shots meant to miss. Hits land on the body's hit
// zones (PlayerPart), which hand them on here with their side. Its behaviour picks the weapon before
// the run, calls the waves one after the other, fires, reloads, waits out weapon switches, and ends
// the level by dying or by clearing the last wave.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "game/core/IDamageable.h"

namespace rb {

class CharacterData;
class ChooseWeaponState;
class CompleteMissionState;
class DamageTaker;
class DieState;
class EnemyWavesList;
class GunBlazeState;
class IdleInCarState;
class IState;
class Level;
class PlayerAim;
class PlayerHandsManager;
class PlayerPart;
class ReloadState;
class StateMachine;
class SwitchWeaponState;
class TriggerEnemiesWave;
class Weapon;

class Player : public Component, public IDamageable {
public:
    // After every other frame update, so that the behaviour sees this frame's aim, weapon and waves,
    // and before the haptics handler, so that a shot's pulse is played in the frame it is fired.
    static constexpr int kExecutionOrder = 9000;

    Player();
    ~Player() override;

    void Fields(FieldVisitor& v) override;
    // A soldier told to miss aims at one of the miss targets: without any its shot has nowhere to go.
    void CheckContent(ContentCheck& check) const override;

    int MaxHitPoints() const override;
    int CurrentHitPoints() const override;
    bool IsAlive() const override { return CurrentHitPoints() > 0; }
    // Straight to the damage taker (which moves the hit point bar and the hit indicator). No event:
    // the death is noticed by the player's behaviour.
    void TakeDamage(int damage, BulletType bulletType) override;

    // Where a shot meant to hit goes: the shoot target's world position.
    Vector3 HitTarget() const;
    // Where a shot meant to miss goes: one of the miss targets, drawn anew at every read.
    Vector3 MissTarget() const;

    // The weapon of the hands in use, read anew at every use (a switch changes it).
    rb::Weapon& Weapon() const;
    // Ends the player's part of the level: a death (heard with EnemyBullet, then the hands go down)
    // or the mission complete. Level content may call it; the behaviour does.
    void EndMission(bool isWin);
    // Asks the level's waves for the next one.
    void TriggerNextEnemiesWave();

    // Raised when the last wave is cleared.
    Event<> OnPlayerWin;

    const std::vector<Ref<PlayerPart>>& playerParts() const { return _playerParts; }
    // The behaviour's current state (for the run's tests and tools); none before the first frame.
    IState* currentState() const;
    PlayerHandsManager* playerHandsManager() const { return _playerHandsManager.Get(); }
    EnemyWavesList* enemyWavesList() const { return _enemyWavesList.Get(); }
    PlayerAim* playerAim() const { return _playerAim.Get(); }

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<CharacterData> _playerData;
    Ref<Transform> _shootTarget;
    std::vector<Ref<Transform>> _missTargets;
    Ref<DamageTaker> _damageTaker;
    std::vector<Ref<PlayerPart>> _playerParts;
    Ref<PlayerHandsManager> _playerHandsManager;
    Ref<EnemyWavesList> _enemyWavesList;
    Ref<Level> _currentLevel;
    Ref<PlayerAim> _playerAim;

    void SetStateMachine();
    bool IsReloading() const;

    std::unique_ptr<StateMachine> _stateMachine;
    std::unique_ptr<ChooseWeaponState> _chooseWeapon;
    std::unique_ptr<TriggerEnemiesWave> _triggerEnemiesWave;
    std::unique_ptr<GunBlazeState> _gunBlaze;
    std::unique_ptr<ReloadState> _reload;
    std::unique_ptr<SwitchWeaponState> _switchWeapon;
    std::unique_ptr<IdleInCarState> _idleInCar;
    std::unique_ptr<DieState> _die;
    std::unique_ptr<CompleteMissionState> _completeMission;
};

}  // namespace rb
