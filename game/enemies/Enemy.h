#pragma once
// An enemy soldier's hit points, death and behaviour. It owns a DamageTaker, an animation front and
// the body parts below it, which forward their hits to its TakeDamage. Dying freezes the animation,
// throws every part as a free rigid body and raises OnDeath once, with the kind of the killing hit (a
// head shot pays its own reward). Its behaviour is a state machine ticked every frame: idle in the
// car, a short pause once its car sends it into the fight, firing at the player, a flinch when hit,
// a cheer when the player dies and removal after death.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IDamageable.h"

namespace rb {

class BulletData;
class BulletPool;
class CharacterData;
class DamageTaker;
class EnemyPart;
class IEnemyAnimator;
class IState;
class Player;
class StateMachine;
class Weapon;

class Enemy : public Component, public IDamageable {
public:
    // Each part is thrown up by (up + a random point of the unit circle in x and y) × this.
    static constexpr float kFallOffForce = 4.5f;
    // The pause between being sent into the fight and the first shot, drawn at every build.
    static constexpr float kMinFirstShotDelay = 0.25f;
    static constexpr float kMaxFirstShotDelay = 1.05f;
    // The flinch after a hit, before firing again.
    static constexpr float kTakeHitPause = 0.65f;
    // A dead soldier is removed this long (frame time) after it died.
    static constexpr float kDestroyDelay = 6.0f;

    Enemy();
    ~Enemy() override;

    void Fields(FieldVisitor& v) override;

    int MaxHitPoints() const override;
    int CurrentHitPoints() const override;
    bool IsAlive() const override { return CurrentHitPoints() > 0; }
    // Ignored once dead. Otherwise raises OnTakeDamage (before the hit is applied), takes the hit
    // points, marks IsTakingHit, asks for a haptic pulse (medium for a head shot, else light) and,
    // when the hit points are gone, dies.
    void TakeDamage(int damage, BulletType bulletType) override;

    // The soldier belongs to a boss: the kill recorder does not count it.
    bool IsBossPart = false;
    // Set by every accepted hit; the behaviour's flinch clears it.
    bool IsTakingHit = false;
    // The countdown the behaviour's pauses run on, in seconds.
    float Timer = 0.0f;

    // The car gives its soldiers the player when it starts to move: the behaviour starts over,
    // idle, with a new first-shot pause.
    void SetStateMachine(rb::Player& player);
    // The car arms its soldiers when it starts to attack: full clip and reserve of `bulletData`
    // from the level's pool, and the pause before the first shot begins.
    void Activate(std::shared_ptr<BulletData> bulletData, BulletPool& bulletPool);

    // The player this soldier fights; none until its car gives it one.
    rb::Player* Player() const { return _player.Get(); }
    bool playerIsNear() const { return _playerIsNear; }
    IEnemyAnimator* enemyAnimator() const { return _enemyAnimator.Get(); }
    // The behaviour's current state (for the run's tests and tools).
    IState* currentState() const;

    const std::vector<Ref<EnemyPart>>& enemyParts() const { return _enemyParts; }
    Weapon* weapon() const;
    float hitChance() const { return _hitChance; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Builds the behaviour anew (a soldier's; a driver only drives) and enters its first state.
    virtual void SetStateMachine();
    // A fresh, empty machine; the states it is given live as long as the machine (and as long as
    // any sequence they started still runs).
    StateMachine& NewStateMachine();
    template <class TState>
    TState& AddState(std::shared_ptr<TState> state) {
        TState& added = *state;
        _states.push_back(std::move(state));
        return added;
    }
    Ref<IEnemyAnimator> animatorRef() const { return _enemyAnimator; }

private:
    void Die(BulletType bulletType);

    float _hitChance = 0.0f;
    std::shared_ptr<CharacterData> characterData;
    Ref<Weapon> _weapon;
    Ref<IEnemyAnimator> _enemyAnimator;
    Ref<DamageTaker> _damageTaker;
    std::vector<Ref<EnemyPart>> _enemyParts;  // the active parts at creation, heads and guns included
    std::unique_ptr<StateMachine> _stateMachine;
    std::vector<std::shared_ptr<IState>> _states;  // those of _stateMachine
    bool _playerIsNear = false;
    Ref<rb::Player> _player;
    bool _subscribed = false;
};

}  // namespace rb
