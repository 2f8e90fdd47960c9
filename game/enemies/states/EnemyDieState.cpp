/*
 * Restarts a countdown on entry and destroys the soldier's game object in the tick that takes it
 * below zero.
 */
#include "game/enemies/states/EnemyDieState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/enemies/Enemy.h"

namespace rb {

void EnemyDieState::OnEnter() { _timer = _destroyTimer; }

void EnemyDieState::Tick() {
    _timer -= _enemy.scene().time().deltaTime;
    if (_timer < 0.0f) _enemy.scene().Destroy(_enemy.gameObject());
}

}  // namespace rb
