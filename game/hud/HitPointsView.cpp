#include "game/hud/HitPointsView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/AnimationEvents.h"
#include "engine/ui/Image.h"

namespace rb {

namespace {
const ComponentRegistration<HitPointsView> kRegistration{"HitPointsView"};
// A clip can drive the bar: the event "AnimateHpValue" with the hit points as its text.
const AnimationEventMethod<HitPointsView> kAnimateHpValueEvent{"AnimateHpValue", &HitPointsView::AnimateHpValue};
}  // namespace

void HitPointsView::Fields(FieldVisitor& v) {
    v("_fillImage", _fillImage, Required{});
    v("_hpBarBase", _hpBarBase, Required{});
}

void HitPointsView::Init(int maxHp) {
    _maxHp = maxHp;
    SetFill(1.0f);
    _isShown = false;
    if (_hpBarBase) _hpBarBase->SetActive(false);
}

void HitPointsView::Show() {
    if (_isShown) return;
    _isShown = true;
    if (_hpBarBase) _hpBarBase->SetActive(true);
}

void HitPointsView::Hide() {
    _isShown = false;
    if (_hpBarBase) _hpBarBase->SetActive(false);
}

void HitPointsView::SetHpValue(int currentHp) { SetFill(FractionOf(currentHp)); }

void HitPointsView::AnimateHpValue(int currentHp) {
    if (!_isShown) Show();
    if (_hPLossRoutine) StopSequence(_hPLossRoutine);
    _hPLossRoutine = StartSequence(AnimateFill(currentHp));
}

float HitPointsView::fill() const { return _fillImage ? _fillImage->fillAmount() : 0.0f; }

float HitPointsView::FractionOf(int currentHp) const {
    if (_maxHp <= 0) return 0.0f;
    return static_cast<float>(currentHp) / static_cast<float>(_maxHp);
}

void HitPointsView::SetFill(float amount) {
    if (_fillImage) _fillImage->SetFillAmount(amount);  // the image keeps it within [0, 1]
}

// Linear in time and always the same length, however far the fill has to go; it ends exactly on
// the target.
Sequence HitPointsView::AnimateFill(int currentHp) {
    const float from = fill();
    float t = 0.0f;
    while (t < 1.0f) {
        t += scene().time().deltaTime / kAnimationSeconds;
        SetFill(from + (FractionOf(currentHp) - from) * std::clamp(t, 0.0f, 1.0f));
        co_await NextFrame{};
    }
}

}  // namespace rb
