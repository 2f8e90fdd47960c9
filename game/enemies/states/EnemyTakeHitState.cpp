/*
 * Plays the flinch and counts the enemy's shared Timer down from this state's pause.
 */
#include "game/enemies/states/EnemyTakeHitState.h"

#include "engine/core/Scene.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/IEnemyAnimator.h"

namespace rb {

void EnemyTakeHitState::OnEnter() {
    // Cleared on entry, so the hit that led here no longer reads as pending afterwards.
    _enemy.IsTakingHit = false;
    if (IEnemyAnimator* animator = _animator.Get()) animator->PlayTakeHit();
    _enemy.Timer = _timer;
}

void EnemyTakeHitState::Tick() { _enemy.Timer -= _enemy.scene().time().deltaTime; }

}  // namespace rb
