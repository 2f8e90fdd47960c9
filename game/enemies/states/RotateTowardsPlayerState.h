#pragma once
// The short pause between a soldier's activation and its first shot. The soldier does not turn
// here; it only counts its Timer down, and the machine moves it on to firing once that is below 0.
#include "game/core/IState.h"

namespace rb {

class Enemy;

class RotateTowardsPlayerState final : public IState {
public:
    RotateTowardsPlayerState(Enemy& enemy, float timer) : _enemy(enemy), _timer(timer) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    Enemy& _enemy;
    const float _timer;  // the pause, drawn when the soldier built its behaviour
};

}  // namespace rb
