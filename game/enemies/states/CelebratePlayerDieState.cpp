#include "game/enemies/states/CelebratePlayerDieState.h"

#include "engine/math/Random.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/IEnemyAnimator.h"

namespace rb {

void CelebratePlayerDieState::OnEnter() { _enemy.StartSequence(Celebrate(_enemyAnimator, Random::Range(0.0f, kMaxWait))); }

// Takes copies, not the state: the soldier may build a new behaviour while the cheer waits.
Sequence CelebratePlayerDieState::Celebrate(Ref<IEnemyAnimator> animator, float wait) {
    // A random length each time: a wait of its own, not one of the cached ones.
    co_await WaitForSeconds{wait};
    if (IEnemyAnimator* a = animator.Get()) a->PlayWin();
}

}  // namespace rb
