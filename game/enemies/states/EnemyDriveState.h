#pragma once
// A car's driver: it plays its driving pose and keeps it for good.
#include "engine/core/Ref.h"
#include "game/core/IState.h"

namespace rb {

class Enemy;
class IEnemyAnimator;

class EnemyDriveState final : public IState {
public:
    EnemyDriveState(Enemy& enemy, Ref<IEnemyAnimator> animator) : _enemy(enemy), _animator(std::move(animator)) {}

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

    Enemy& enemy() const { return _enemy; }

private:
    Enemy& _enemy;
    const Ref<IEnemyAnimator> _animator;
};

}  // namespace rb
