#include "game/core/ScaleAnimator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "engine/tween/TransformTweens.h"

namespace rb {

namespace {
const ComponentRegistration<ScaleAnimator> kRegistration{"ScaleAnimator"};
// Level content reaches these through clip events of the object's animator.
const AnimationEventMethod<ScaleAnimator> kStartEvent{"StartAnimateScale", &ScaleAnimator::StartAnimateScale};
const AnimationEventMethod<ScaleAnimator> kStopEvent{"StopAnimateScale", &ScaleAnimator::StopAnimateScale};
}

void ScaleAnimator::Fields(FieldVisitor& v) {
    v("_objectToAnimate", _objectToAnimate);
    v("_arrow", _arrow);
    v("_fastDuration", _fastDuration, Min{0.0f});
    v("_normalDuration", _normalDuration, Min{0.01f});
}

void ScaleAnimator::Awake() {
    if (_arrow) _arrowRest = _arrow->localPosition();
}

void ScaleAnimator::OnEnable() {
    if (_objectToAnimate) _startAnimateScale = _objectToAnimate->localScale().x;
    if (_arrow) _arrow->SetLocalScale(Vector3(0.0f));
}

void ScaleAnimator::StartAnimateScale() {
    _scaleTween.Kill();
    if (_objectToAnimate) {
        _scaleTween = tween::Scale(*_objectToAnimate, _startAnimateScale * kPulseFactor, _normalDuration)
                          .SetEase(Ease::Linear)
                          .SetLoops(-1, LoopType::Yoyo);
    }
    if (!_arrow) return;
    ScaleArrow(1.0f, kArrowShowSeconds);
    // A bob left running would go on for good (its handle is replaced below) and fight the new one.
    _moveTween.Kill();
    _arrow->SetLocalPosition(_arrowRest);
    _moveTween = tween::MoveY(*_arrow, _arrow->position().y + kBobHeight, kBobSeconds).SetLoops(-1, LoopType::Yoyo);
}

void ScaleAnimator::StopAnimateScale() {
    _moveTween.Kill();
    if (_arrow) ScaleArrow(0.0f, kArrowHideSeconds);
    _scaleTween.Kill();
    if (_objectToAnimate) _scaleTween = tween::Scale(*_objectToAnimate, _startAnimateScale, _fastDuration);
}

// The endless pulse and bob may run on other objects than this one: they end with the hint.
void ScaleAnimator::OnDestroy() {
    _scaleTween.Kill();
    _moveTween.Kill();
    _arrowScaleTween.Kill();
}

// A pop-up and a hide in quick succession must not both run: the later one decides the arrow's size.
void ScaleAnimator::ScaleArrow(float uniformScale, float seconds) {
    _arrowScaleTween.Kill();
    _arrowScaleTween = tween::Scale(*_arrow, uniformScale, seconds);
}

}  // namespace rb
