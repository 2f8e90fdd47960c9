#pragma once
// The button of every screen: a press counts only while it is marked interactable (then OnClick and
// a light haptic tick), it greys out while not, and it pops in and out by scale on unscaled time so
// that it animates over a paused game.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenSequence.h"

namespace rb {

class Button;
class Image;

class MyButton : public Component {
public:
    static constexpr Color kInteractableColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kNotInteractableColor{0.5f, 0.5f, 0.5f, 1.0f};

    Event<> OnClick;

    void Fields(FieldVisitor& v) override;

    // Scale to 1 or to 0: animated over `_scalerDuration`, or at once.
    void Show(bool immediate);
    void Hide(bool immediate);
    // Presses are accepted or ignored; the image is tinted grey while they are ignored. The engine
    // button stays clickable either way.
    void SetInteractable(bool value);
    bool interactable() const { return _interactable; }
    // The running show or hide animation, if any.
    bool IsAnimating() const { return _sequence.IsActive(); }

    // Runs on every press of the engine button.
    virtual void ClickButton();

protected:
    void Awake() override;
    void OnDestroy() override;

    // The gate, OnClick and the tick: true when the press was accepted. Subclasses act only then.
    bool AcceptPress();

private:
    void Toggle(bool value, bool immediate);

    float _scalerDuration = 0.25f;
    Ref<Button> _button;
    // Not for content to set: a button takes presses from its creation, and only SetInteractable
    // (which also greys it) turns that off.
    bool _interactable = true;
    Ref<Image> _image;
    TweenSequence _sequence;
};

}  // namespace rb
