#include "game/economy/UIGroupExtension.h"

#include <stdexcept>

#include "engine/math/MathUtil.h"
#include "engine/ui/CanvasGroup.h"

namespace rb {

namespace {

void CheckArguments(float duration, float delay) {
    if (duration < 0.0f) throw std::invalid_argument("Value cannot be negative: duration");
    if (delay < 0.0f) throw std::invalid_argument("Value cannot be negative: delay");
}

Tween StartFade(CanvasGroup& group, float alpha, float duration, float delay) {
    Tween::KillAll(group);
    Tween fade = UIGroupExtension::Fade(group, alpha, duration).SetDelay(delay);
    // The engine does not advance scaled tweens while the game is paused; a fade of no length is
    // a switch and must land this frame even then (screens shown over a paused game use it).
    if (duration <= 0.0f && delay <= 0.0f) fade.SetUpdate(true);
    return fade;
}

}  // namespace

void UIGroupExtension::Set(CanvasGroup& group, float alpha, bool interactable, bool blocksInput) {
    group.SetAlpha(alpha);
    group.SetInteractable(interactable);
    group.SetBlocksRaycasts(blocksInput);
}

Tween UIGroupExtension::Show(CanvasGroup& group, float duration, float delay, Callback callback) {
    CheckArguments(duration, delay);
    Tween fade = StartFade(group, 1.0f, duration, delay);
    // The end of the one loop comes right before the completion: touches are on when the callback runs.
    fade.OnStepComplete([&group] {
        group.SetInteractable(true);
        group.SetBlocksRaycasts(true);
    });
    if (callback) fade.OnComplete(std::move(callback));
    return fade;
}

Tween UIGroupExtension::Hide(CanvasGroup& group, float duration, float delay, Callback callback) {
    CheckArguments(duration, delay);
    Tween fade = StartFade(group, 0.0f, duration, delay);
    fade.OnStart([&group] {
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
    });
    if (callback) fade.OnComplete(std::move(callback));
    return fade;
}

bool UIGroupExtension::IsActive(const CanvasGroup& group) { return math::Approximately(group.alpha(), 1.0f); }

Tween UIGroupExtension::Fade(CanvasGroup& group, float alpha, float duration) {
    return Tween::To<float>(group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); },
                            alpha, duration);
}

}  // namespace rb
