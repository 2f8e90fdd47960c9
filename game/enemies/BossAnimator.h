#pragma once
// The animation front of a boss's riders, who have no animations: every call does nothing.
#include "engine/core/Component.h"
#include "game/enemies/IEnemyAnimator.h"

namespace rb {

class BossAnimator final : public Component, public IEnemyAnimator {
public:
    void PlayShoot() override {}
    void PlayTakeHit() override {}
    void PlayDrive() override {}
    void PlayWin() override {}
    void DisableAnimator() override {}
};

}  // namespace rb
