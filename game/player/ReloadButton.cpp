/*
 * Turns ammunition reports into a fill share and a short bounce. Init has to give the clip size
 * first, because until then the fill stays at 0.
 */
#include "game/player/ReloadButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

namespace rb {

namespace {
const ComponentRegistration<ReloadButton> kRegistration{"ReloadButton"};
}

void ReloadButton::Fields(FieldVisitor& v) {
    MyButton::Fields(v);
    v("_fillAbleImage", _fillAbleImage, Required{});
    v("_transformToBounce", _transformToBounce, Required{});
}

void ReloadButton::Init(int maxBulletAmount) { _maxBulletAmount = maxBulletAmount; }

void ReloadButton::SetBulletsAmount(int currentAmount, int, bool) {
    // A weapon without a clip (content with BulletsInOneClip 0) shows an empty button, not NaN.
    const float fill =
        _maxBulletAmount > 0 ? static_cast<float>(currentAmount) / static_cast<float>(_maxBulletAmount) : 0.0f;
    // With a clip of 30, 12 rounds left fill 0.4 of the picture.
    _fillAbleImage->SetFillAmount(fill);
    _bounceTween.Kill(false);
    Transform& target = *_transformToBounce;
    // Growing takes 0.05 s and the callback starts the equally long way back, so a full bounce
    // lasts 0.1 s.
    _bounceTween = tween::Scale(target, kBounceScale, kBounceHalfSeconds).OnComplete([&target] {
        tween::Scale(target, 1.0f, kBounceHalfSeconds);
    });
}

}  // namespace rb
