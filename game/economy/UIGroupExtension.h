#pragma once
// Fades of a UI group that also switch whether it can be touched: a group fades in and then takes
// touches; it stops taking them as its fade-out begins.
#include "engine/tween/Tween.h"

namespace rb {

class CanvasGroup;

struct UIGroupExtension {
    UIGroupExtension() = delete;

    using Callback = TweenCallback;

    static void Set(CanvasGroup& group, float alpha, bool interactable, bool blocksInput);
    // Opacity to 1 over `duration` after `delay` seconds of scaled time; then interactable and
    // blocking input, then `callback`. Throws std::invalid_argument for a negative duration or delay.
    static Tween Show(CanvasGroup& group, float duration, float delay, Callback callback = {});
    // Opacity to 0 over `duration` after `delay`; interactable and blocking off when the fade begins,
    // `callback` when it ends. Throws std::invalid_argument for a negative duration or delay.
    static Tween Hide(CanvasGroup& group, float duration, float delay, Callback callback = {});
    // Fully opaque, within the engine's float tolerance.
    static bool IsActive(const CanvasGroup& group);

    // The group's opacity as a tween (scaled time, default ease); killed by Tween::KillAll(group).
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
};

}  // namespace rb
