#pragma once
// The player is dead: after a random moment the soldier cheers. The cheer is a sequence of the
// soldier's own, so it still comes if the soldier leaves this state (even by dying) first.
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IState.h"

namespace rb {

class Enemy;
class IEnemyAnimator;

class CelebratePlayerDieState final : public IState {
public:
    // Soldiers in one car do not cheer in step: each waits up to this long.
    static constexpr float kMaxWait = 1.5f;

    CelebratePlayerDieState(Enemy& enemy, Ref<IEnemyAnimator> enemyAnimator)
        : _enemy(enemy), _enemyAnimator(std::move(enemyAnimator)) {}

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    static Sequence Celebrate(Ref<IEnemyAnimator> animator, float wait);

    Enemy& _enemy;
    const Ref<IEnemyAnimator> _enemyAnimator;
};

}  // namespace rb
