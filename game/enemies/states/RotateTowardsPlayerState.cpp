/*
 * Loads the enemy's shared Timer with the pause on entry and subtracts frame time each tick.
 */
#include "game/enemies/states/RotateTowardsPlayerState.h"

#include "engine/core/Scene.h"
#include "game/enemies/Enemy.h"

namespace rb {

void RotateTowardsPlayerState::OnEnter() { _enemy.Timer = _timer; }

void RotateTowardsPlayerState::Tick() { _enemy.Timer -= _enemy.scene().time().deltaTime; }

}  // namespace rb
