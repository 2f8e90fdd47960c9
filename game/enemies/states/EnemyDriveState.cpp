/*
 * Starts the driving pose once on entry; without an animator it does nothing.
 */
#include "game/enemies/states/EnemyDriveState.h"

#include "game/enemies/IEnemyAnimator.h"

namespace rb {

void EnemyDriveState::OnEnter() {
    if (IEnemyAnimator* animator = _animator.Get()) animator->PlayDrive();
}

}  // namespace rb
