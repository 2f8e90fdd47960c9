/*
 * Flashes a set of images on each hit: they take a colour, shake, settle back to full size, and
 * turn to the transparent colour after a wait. The tween sequence and the waiting coroutine run
 * one after the other, and a new hit cancels both before starting again.
 */
#include "game/hud/DamageCross.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/core/Helper.h"

namespace rb {

namespace {
const ComponentRegistration<DamageCross> kRegistration{"DamageCross"};
}

void DamageCross::Fields(FieldVisitor& v) {
    v("_images", _images);
    v("_headShotColor", _headShotColor);
    v("_fadeTimer", _fadeTimer, Min{0.0f});
    v("_transparentColor", _transparentColor);
}

// Every hit restarts the flash and puts the clear off until after it.
void DamageCross::SetFillAmount(BulletHitEventArgs bulletHitEventArgs) {
    // A clear still pending from the last hit would otherwise blank the new flash midway.
    StopSequence(_waitSequenceEndRoutine);
    // The choice rests on the target's remaining health: 1 left gives white, 0 gives
    // _headShotColor.
    _petalColor = bulletHitEventArgs.TargetCurrentHp() > 0 ? Color::White() : _headShotColor;

    _fadeSequence.Kill();
    _fadeSequence = TweenSequence::Create(*this);
    for (const Ref<Image>& image : _images) {
        if (!image) continue;
        Transform& t = image->transform();
        _fadeSequence.Insert(0.0f, tween::ShakeScale(t, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness,
                                                     true, ShakeRandomness::Full));
        // Brings the scale to exactly 1, whatever the shake left.
        _fadeSequence.Insert(kSettleAt, tween::Scale(t, 1.0f, kSettleSeconds));
        image->SetColor(_petalColor);
    }
    // The _fadeTimer wait starts only here, once the tweens are done.
    _fadeSequence.OnComplete([this] { Hide(); });
}

void DamageCross::Hide() {
    StopSequence(_waitSequenceEndRoutine);
    _waitSequenceEndRoutine = StartSequence(WaitSequenceEnd());
}

Sequence DamageCross::WaitSequenceEnd() {
    co_await Helper::GetWait(_fadeTimer);
    _fadeSequence.Kill();
    _fadeSequence = {};
    SetColor(_transparentColor);
    _waitSequenceEndRoutine = {};
}

void DamageCross::SetColor(const Color& color) {
    for (const Ref<Image>& image : _images)
        if (image) image->SetColor(color);
}

}  // namespace rb
