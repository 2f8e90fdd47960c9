/*
 * Turns presses of the engine button into gated OnClick events and scales the button in and out.
 * Awake subscribes to the engine button, and each press passes through ClickButton to AcceptPress,
 * which subclasses can reuse. Showing and hiding share one sequence, so the latest call wins.
 */
#include "game/economy/MyButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/MyVibration.h"

namespace rb {

namespace {
const ComponentRegistration<MyButton> kRegistration{"MyButton"};
}

void MyButton::Fields(FieldVisitor& v) {
    v("_scalerDuration", _scalerDuration, Range{0.0f, 10.0f});
}

void MyButton::Awake() {
    _image = GetComponent<Image>();
    _button = GetComponent<Button>();
    // Through the virtual slot: a subclass's press runs in its place.
    if (_button) _button->OnClick.Add(this, &MyButton::ClickButton);
}

void MyButton::OnDestroy() {
    if (_button) _button->OnClick.Remove(this, &MyButton::ClickButton);
}

void MyButton::ClickButton() { AcceptPress(); }

bool MyButton::AcceptPress() {
    // An ignored press raises no event and gives no haptic tick.
    if (!_interactable) return false;
    OnClick.Raise();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    return true;
}

void MyButton::Show(bool immediate) { Toggle(true, immediate); }
void MyButton::Hide(bool immediate) { Toggle(false, immediate); }

void MyButton::Toggle(bool value, bool immediate) {
    // Two running animations would fight over the scale. Killing first also lets an instant call
    // cut short an animated one.
    _sequence.Kill();
    _sequence = {};
    const float scale = value ? 1.0f : 0.0f;
    if (immediate) {
        transform().SetLocalScale(Vector3(scale));
        return;
    }
    _sequence = TweenSequence::Create(*this).Append(tween::Scale(transform(), scale, _scalerDuration)).SetUpdate(true);
}

void MyButton::SetInteractable(bool value) {
    // Fetched here too, so that a call made before Awake still tints the image.
    if (!_image) _image = GetComponent<Image>();
    _interactable = value;
    if (_image) _image->SetColor(value ? kInteractableColor : kNotInteractableColor);
}

}  // namespace rb
