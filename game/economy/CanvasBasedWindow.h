#pragma once
// A window that fades in and out as a whole: its canvas is switched off while it is hidden, and its
// group takes touches only once a fade-in has finished and until a fade-out has.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/sequence/Sequence.h"

namespace rb {

class Canvas;
class CanvasGroup;

class CanvasBasedWindow : public Component {
public:
    // At the end of every show or hide that is applied, with whether it was a show.
    Event<bool> OnEnabled;

    void Fields(FieldVisitor& v) override;

    // Show (`value`) or hide. A negative delay or duration means the tuned one. Only a show waits
    // for its delay; every request replaces whatever an earlier one still had pending.
    virtual void Enable(bool value, float delay, float duration);
    // The group takes touches or not, after `duration` seconds when that is positive.
    void EnableInteractable(bool enabled, float duration);

    // The state last applied.
    bool IsShown() const { return _isShown; }
    Canvas* canvas() const { return _canvas.Get(); }
    CanvasGroup* canvasGroup() const { return _canvasGroup.Get(); }

protected:
    void Awake() override;

private:
    void Apply(bool value, float duration);
    Sequence ShowAfter(float delay, float duration);
    Sequence InteractableAfter(bool enabled, float duration);
    void SetInteractableNow(bool enabled);

    float _showDelay = 0.0f;
    float _fadeInDuration = 0.25f;
    float _fadeOutDuration = 0.25f;
    Ref<Canvas> _canvas;
    Ref<CanvasGroup> _canvasGroup;
    const WaitForSeconds* _showDelayWps = nullptr;
    const WaitForSeconds* _fadeInDurationWps = nullptr;
    const WaitForSeconds* _fadeOutDurationWps = nullptr;
    SequenceHandle _delayRoutine;
    bool _isShown = false;
    // Counts show requests: a fade-out switches the canvas off only if none came after it began.
    unsigned _showRequests = 0;
};

}  // namespace rb
