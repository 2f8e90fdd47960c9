#pragma once
// A dead soldier lies in its car a while, then its whole scene object is removed. Counted in frame
// time, so a slowed game keeps its bodies longer.
#include "game/core/IState.h"

namespace rb {

class Enemy;

class EnemyDieState final : public IState {
public:
    EnemyDieState(Enemy& enemy, float destroyTimer) : _enemy(enemy), _destroyTimer(destroyTimer) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    Enemy& _enemy;
    const float _destroyTimer;
    float _timer = 0.0f;
};

}  // namespace rb
