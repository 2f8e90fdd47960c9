#pragma once
// A soldier's animations over its animation controller: states "Shoot", "TakeHit", "Drive", "Win"
// and "Win2".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/IEnemyAnimator.h"

namespace rb {

class Animator;

class EnemyAnimator final : public Component, public IEnemyAnimator {
public:
    // Fraction of the current state's length that a shot or a flinch blends over.
    static constexpr float kCrossFade = 0.05f;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    void PlayShoot() override;
    void PlayTakeHit() override;
    void PlayDrive() override;
    // "Win" or "Win2", even odds.
    void PlayWin() override;
    void DisableAnimator() override;

private:
    void Awake() override;

    Ref<Animator> _animator;  // the soldier's own when the template leaves it empty
};

}  // namespace rb
