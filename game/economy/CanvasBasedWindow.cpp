#include "game/economy/CanvasBasedWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Helper.h"
#include "game/economy/UIGroupExtension.h"

namespace rb {

namespace {
const ComponentRegistration<CanvasBasedWindow> kRegistration{"CanvasBasedWindow"};
}

void CanvasBasedWindow::Fields(FieldVisitor& v) {
    v("_showDelay", _showDelay, Range{0.0f, 60.0f});
    v("_fadeInDuration", _fadeInDuration, Range{0.0f, 60.0f});
    v("_fadeOutDuration", _fadeOutDuration, Range{0.0f, 60.0f});
    v("_canvas", _canvas);
    v("_canvasGroup", _canvasGroup);
}

void CanvasBasedWindow::Awake() {
    if (!_canvas) _canvas = GetComponent<Canvas>();
    if (!_canvasGroup) _canvasGroup = GetComponent<CanvasGroup>();
    // Helper keeps one wait per duration, so equal durations share theirs.
    _showDelayWps = &Helper::GetWait(_showDelay);
    _fadeInDurationWps = &Helper::GetWait(_fadeInDuration);
    _fadeOutDurationWps = &Helper::GetWait(_fadeOutDuration);
}

void CanvasBasedWindow::Enable(bool value, float delay, float duration) {
    // A new request replaces the last one outright: a show still waiting for its delay, an
    // interactivity change still waiting for its fade, and the fade itself all go. Otherwise a
    // hide could be overtaken by the show it was meant to cancel, or a finished fade-out switch
    // off a window that was asked to show meanwhile.
    StopSequence(_delayRoutine);
    if (_canvasGroup) Tween::KillAll(*_canvasGroup);
    if (value) {
        ++_showRequests;
        if (_canvas) _canvas->SetEnabled(true);
    }
    if (delay < 0.0f) delay = _showDelay;
    if (duration < 0.0f) duration = value ? _fadeInDuration : _fadeOutDuration;
    if (value && delay > 0.0f) {
        _delayRoutine = StartSequence(ShowAfter(delay, duration));
        return;
    }
    Apply(value, duration);
}

Sequence CanvasBasedWindow::ShowAfter(float delay, float duration) {
    // Awaited through a named reference: GCC 12 mishandles `co_await` of a dereferenced pointer.
    const WaitForSeconds& wait = delay == _showDelay ? *_showDelayWps : Helper::GetWait(delay);
    co_await wait;
    Apply(true, duration);
}

void CanvasBasedWindow::Apply(bool value, float duration) {
    _isShown = value;
    if (_canvasGroup) {
        if (duration > 0.0f) {
            const unsigned requests = _showRequests;
            UIGroupExtension::Fade(*_canvasGroup, value ? 1.0f : 0.0f, duration).OnComplete([this, requests] {
                if (!_isShown && requests == _showRequests && _canvas) _canvas->SetEnabled(false);
            });
        } else {
            _canvasGroup->SetAlpha(value ? 1.0f : 0.0f);
            if (!value && _canvas) _canvas->SetEnabled(false);
        }
    }
    OnEnabled.Raise(value);
    EnableInteractable(value, duration);
}

void CanvasBasedWindow::EnableInteractable(bool enabled, float duration) {
    if (duration > 0.0f) {
        StopSequence(_delayRoutine);
        _delayRoutine = StartSequence(InteractableAfter(enabled, duration));
        return;
    }
    SetInteractableNow(enabled);
}

Sequence CanvasBasedWindow::InteractableAfter(bool enabled, float duration) {
    const WaitForSeconds& wait = duration == _fadeInDuration    ? *_fadeInDurationWps
                                 : duration == _fadeOutDuration ? *_fadeOutDurationWps
                                                                : Helper::GetWait(duration);
    co_await wait;
    SetInteractableNow(enabled);
}

void CanvasBasedWindow::SetInteractableNow(bool enabled) {
    if (!_canvasGroup) return;
    _canvasGroup->SetBlocksRaycasts(enabled);
    _canvasGroup->SetInteractable(enabled);
}

}  // namespace rb
