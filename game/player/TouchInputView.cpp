/*
 * Moves two UI rects on the joystick's events: a touch places both at the finger and shows them,
 * each stay report shifts the pad, and the end hides both. The stored start position ties these
 * together, since a floating joystick moves it and later offsets then count from the new centre.
 */
#include "game/player/TouchInputView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/player/JoystickInput.h"

namespace rb {

namespace {
const ComponentRegistration<TouchInputView> kRegistration{"TouchInputView"};
}

void TouchInputView::Fields(FieldVisitor& v) {
    v("_touchPad", _touchPad, Required{});
    v("_touchCircle", _touchCircle, Required{});
}

void TouchInputView::Start() {
    JoystickInput* joystick = JoystickInput::Instance();
    if (!joystick) return;
    _joystick = joystick;
    joystick->OnTouchBegan.Add(this, &TouchInputView::OnTouchBegan);
    joystick->OnTouchStay.Add(this, &TouchInputView::OnTouchStay);
    joystick->OnTouchEnded.Add(this, &TouchInputView::OnTouchEnded);
    joystick->OnJoystickFloats.Add(this, &TouchInputView::OnJoystickFloats);
}

void TouchInputView::OnDisable() {
    // Empty when Start found no joystick or an earlier disable has already unsubscribed, so a
    // repeated call does nothing.
    JoystickInput* joystick = _joystick.Get();
    if (!joystick) return;
    joystick->OnTouchBegan.Remove(this, &TouchInputView::OnTouchBegan);
    joystick->OnTouchStay.Remove(this, &TouchInputView::OnTouchStay);
    joystick->OnTouchEnded.Remove(this, &TouchInputView::OnTouchEnded);
    joystick->OnJoystickFloats.Remove(this, &TouchInputView::OnJoystickFloats);
    _joystick.Reset();
}

void TouchInputView::OnTouchBegan(Vector2 position) {
    _startPosition = position;
    if (_touchCircle) _touchCircle->transform().SetPosition(Vector3(position, 0.0f));
    if (_touchPad) _touchPad->transform().SetPosition(Vector3(position, 0.0f));
    SetShown(true);
}

void TouchInputView::OnTouchStay(Vector2 offset) {
    // The offset counts from the start position, not from the last report, so it does not add up.
    if (_touchPad) _touchPad->transform().SetPosition(Vector3(_startPosition + offset, 0.0f));
}

void TouchInputView::OnTouchEnded() { SetShown(false); }

void TouchInputView::OnJoystickFloats(Vector2 centre) {
    _startPosition = centre;
    if (!_touchCircle) return;
    Transform& circle = _touchCircle->transform();
    const Vector3 from = circle.position();
    const Vector3 target(centre, 0.0f);
    // Each report covers a quarter of the distance left: from x 100 towards 200 the circle goes to
    // 125, then 143.75.
    Vector3 moved = from + (target - from) * kCircleFollow;
    moved.z = 0.0f;
    circle.SetPosition(moved);
}

void TouchInputView::SetShown(bool shown) {
    if (_touchCircle) _touchCircle->gameObject().SetActive(shown);
    if (_touchPad) _touchPad->gameObject().SetActive(shown);
}

}  // namespace rb
