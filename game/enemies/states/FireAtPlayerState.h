#pragma once
// A soldier firing at the player. Every frame the weapon is ready it starts a shot (0.1 s later it
// aims at the player's hit target with the soldier's hit chance, else at a miss target) and replays
// the shoot animation; the weapon's own wait paces what actually leaves the barrel. The soldier
// faces the player about the vertical only. Without a player or an armed weapon (a soldier hit
// before its car sent it into the fight) it waits: no shot, no animation, no turn.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IState.h"

namespace rb {

class Enemy;
class IEnemyAnimator;
class Weapon;

class FireAtPlayerState final : public IState, public std::enable_shared_from_this<FireAtPlayerState> {
public:
    // The shot leaves this long after the soldier decides to fire (the animation's lead-in).
    static constexpr float kShotDelay = 0.1f;
    // A soldier standing on the player's point has no direction to face.
    static constexpr float kMinFacingDistance = 0.00001f;

    FireAtPlayerState(Enemy& enemy, Ref<IEnemyAnimator> animator, Ref<Weapon> weapon, float hitChance)
        : _enemy(enemy), _animator(std::move(animator)), _weapon(std::move(weapon)), _hitChance(hitChance) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

    // The point the latest shot was aimed at.
    const Vector3& playerTarget() const { return _playerTarget; }

private:
    bool CanFight() const;
    void TryFire();
    void FacePlayer();
    // Holds the state, so a shot started just before the soldier rebuilt its behaviour still aims.
    static Sequence Shot(std::shared_ptr<FireAtPlayerState> self);

    Enemy& _enemy;
    const Ref<IEnemyAnimator> _animator;
    const Ref<Weapon> _weapon;
    const float _hitChance;
    Vector3 _playerTarget{0.0f};
};

}  // namespace rb
