#pragma once
// A soldier's flinch: the hit animation and a pause (the Timer) before it goes back to firing.
// Being hit again during the pause does not start it over: the machine does not re-enter a state
// that is already current.
#include "engine/core/Ref.h"
#include "game/core/IState.h"

namespace rb {

class Enemy;
class IEnemyAnimator;

class EnemyTakeHitState final : public IState {
public:
    EnemyTakeHitState(Enemy& enemy, Ref<IEnemyAnimator> animator, float timer)
        : _enemy(enemy), _animator(std::move(animator)), _timer(timer) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    Enemy& _enemy;
    const Ref<IEnemyAnimator> _animator;
    const float _timer;
};

}  // namespace rb
