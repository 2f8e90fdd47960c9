#pragma once
// The reload button: a MyButton whose picture fills with the current clip and bounces on every
// change of ammunition. The hands manager keeps it on the weapon in hand.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/economy/MyButton.h"

namespace rb {

class Image;
class Transform;

class ReloadButton final : public MyButton {
public:
    static constexpr float kBounceScale = 1.1f;
    static constexpr float kBounceHalfSeconds = 0.05f;

    void Fields(FieldVisitor& v) override;

    // The clip size of the weapon now in hand.
    void Init(int maxBulletAmount);
    // A weapon's OnChangeBulletAmount: the fill follows the clip; the other two are not shown.
    void SetBulletsAmount(int currentAmount, int bulletsInBackPack, bool isInfinite);

    int maxBulletAmount() const { return _maxBulletAmount; }

private:
    Ref<Image> _fillAbleImage;
    Ref<Transform> _transformToBounce;
    int _maxBulletAmount = 0;
    Tween _bounceTween;
};

}  // namespace rb
