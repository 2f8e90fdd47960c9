/*
 * Animates four petals with two independent sets of tweens, one for position and one for scale.
 * Awake records where each petal rests, and both the spread and the return are worked out from
 * those records. Each new animation first kills the tweens of its own kind, so two never pull the
 * same petal in different directions. Show and Hide drive the scale set, while StartFillAmount and
 * ResetFillAmount drive the moves; Hide also sends the petals home.
 */
#include "game/hud/CrossHair.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TransformTweens.h"

namespace rb {

namespace {
const ComponentRegistration<CrossHair> kRegistration{"CrossHair"};

// Content places a petal by its anchors; the layout turns them into a local position only later
// in the frame, so the petal is placed now, before its rest position is read.
Vector3 RestPosition(const Ref<RectTransform>& petal) {
    RectTransform* rect = petal.Get();
    // A petal that is not set rests at zero; the move and scale helpers skip it later.
    if (!rect) return Vector3(0.0f);
    const Transform* parent = rect->transform().parent();
    // Without a parent RectTransform there are no bounds to lay out against, so the local position
    // is read as it stands.
    if (const RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr) {
        const Rect bounds = parentRect->rect();
        rect->ApplyLayout(&bounds);
    }
    return rect->transform().localPosition();
}
}  // namespace

void CrossHair::Fields(FieldVisitor& v) {
    v("_shiftAmount", _shiftAmount);
    v("_shiftTime", _shiftTime, Min{0.0f});
    v("_leftPetal", _leftPetal, Required{});
    v("_rightPetal", _rightPetal, Required{});
    v("_upPetal", _upPetal, Required{});
    v("_downPetal", _downPetal, Required{});
    v("AimPoint", _aimPoint, Required{});
}

void CrossHair::Awake() {
    // Read once, before any tween moves the petals. Later spreads start their sums from these
    // values and not from the current positions, so repeated bursts do not drift outwards.
    _leftPetalOriginalPos = RestPosition(_leftPetal);
    _rightPetalOriginalPos = RestPosition(_rightPetal);
    _upPetalOriginalPos = RestPosition(_upPetal);
    _downPetalOriginalPos = RestPosition(_downPetal);
    transform().SetLocalScale(Vector3(0.0f));  // invisible until the player first aims
}

void CrossHair::Show() {
    // Matters for the first show, which lifts the cross from the zero scale set in Awake; Hide
    // leaves the cross's own scale alone.
    tween::Scale(transform(), 1.0f, kShowSeconds);
    // Hide shrinks the petals, not the cross: without this a cross shown again stays empty.
    KillScaleTweens();
    _leftPetalScaleTween = ScalePetal(_leftPetal, 1.0f, kShowSeconds);
    _rightPetalScaleTween = ScalePetal(_rightPetal, 1.0f, kShowSeconds);
    _upPetalScaleTween = ScalePetal(_upPetal, 1.0f, kShowSeconds);
    _downPetalScaleTween = ScalePetal(_downPetal, 1.0f, kShowSeconds);
}

void CrossHair::Hide() {
    KillScaleTweens();
    _leftPetalScaleTween = ScalePetal(_leftPetal, 0.0f, kHideSeconds);
    _rightPetalScaleTween = ScalePetal(_rightPetal, 0.0f, kHideSeconds);
    _upPetalScaleTween = ScalePetal(_upPetal, 0.0f, kHideSeconds);
    _downPetalScaleTween = ScalePetal(_downPetal, 0.0f, kHideSeconds);
    // At 0.05 s against 0.15 s for the shrink, the petals are home before they have vanished.
    ResetFillAmount(kHideResetSeconds);
}

// The whole sum is scaled, not only the direction: a petal resting further out spreads further.
void CrossHair::StartFillAmount() {
    KillTweens();
    // With a shift of 1.5 and a petal resting at x = -20, a left direction of -1 gives 1.5 * (-20
    // - 1) = -31.5.
    _leftPetalTween = MovePetal(_leftPetal, _shiftAmount * (_leftPetalOriginalPos + math::kLeft), _shiftTime);
    _rightPetalTween = MovePetal(_rightPetal, _shiftAmount * (_rightPetalOriginalPos + math::kRight), _shiftTime);
    _upPetalTween = MovePetal(_upPetal, _shiftAmount * (_upPetalOriginalPos + math::kUp), _shiftTime);
    _downPetalTween = MovePetal(_downPetal, _shiftAmount * (_downPetalOriginalPos + math::kDown), _shiftTime);
}

void CrossHair::ResetFillAmount(float resetTimer) {
    // Comes before the instant path too, or a spread still running would carry the petals off
    // again after they were set to rest.
    KillTweens();
    if (resetTimer <= 0.0f) {  // at once, not at the next tween step
        for (auto [petal, rest] : {std::pair{&_leftPetal, _leftPetalOriginalPos}, std::pair{&_rightPetal, _rightPetalOriginalPos},
                                   std::pair{&_upPetal, _upPetalOriginalPos}, std::pair{&_downPetal, _downPetalOriginalPos}})
            if (*petal) (*petal)->transform().SetLocalPosition(rest);
        return;
    }
    _leftPetalTween = MovePetal(_leftPetal, _leftPetalOriginalPos, resetTimer);
    _rightPetalTween = MovePetal(_rightPetal, _rightPetalOriginalPos, resetTimer);
    _upPetalTween = MovePetal(_upPetal, _upPetalOriginalPos, resetTimer);
    _downPetalTween = MovePetal(_downPetal, _downPetalOriginalPos, resetTimer);
}

void CrossHair::KillTweens() {
    _leftPetalTween.Kill();
    _rightPetalTween.Kill();
    _upPetalTween.Kill();
    _downPetalTween.Kill();
}

void CrossHair::KillScaleTweens() {
    _leftPetalScaleTween.Kill();
    _rightPetalScaleTween.Kill();
    _upPetalScaleTween.Kill();
    _downPetalScaleTween.Kill();
}

// An unset petal yields an empty Tween, the same state the members start in.
Tween CrossHair::MovePetal(const Ref<RectTransform>& petal, const Vector3& to, float seconds) {
    if (!petal) return {};
    return tween::MoveLocal(petal->transform(), to, seconds);
}

Tween CrossHair::ScalePetal(const Ref<RectTransform>& petal, float scale, float seconds) {
    if (!petal) return {};
    return tween::Scale(petal->transform(), scale, seconds);
}

}  // namespace rb
