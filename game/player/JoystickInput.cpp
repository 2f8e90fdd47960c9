#include "game/player/JoystickInput.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "game/core/Helper.h"

namespace rb {

namespace {
const ComponentRegistration<JoystickInput> kRegistration{"JoystickInput"};
}  // namespace

JoystickInput* JoystickInput::Instance() { return SingleInstance<JoystickInput>::Get(); }

// The radius is tuned in canvas units; the canvas's scale turns it into pixels on this screen. A
// root canvas gets its scale from the layout, later in the frame than a level's creation, so its
// scale factor (what the layout will set) is read instead of a transform that may not have it yet.
void JoystickInput::Awake() {
    SingleInstance<JoystickInput>::Register(*this);
    if (!_parentCanvas) return;
    const Canvas* canvas = _parentCanvas->GetComponent<Canvas>();
    _maxTouchShift *= canvas && canvas->isRootCanvas() ? canvas->scaleFactor()
                                                       : _parentCanvas->transform().localScale().x;
}

void JoystickInput::TurnOffInput() {
    _touchBegan = false;
    OnTouchEnded.Raise();
    _isOff = true;
}

void JoystickInput::TurnOnInput() { _isOff = false; }

void JoystickInput::Update() {
    if (_isOff || Input::TouchCount() == 0) return;
    if (!_touchBegan && Helper::IsPointerOverUI()) return;

    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            _touchBegan = true;
            _firstTouch = touch.position;
            OnTouchBegan.Raise(touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Follow(touch.position);
            break;
        // A cancelled touch ends like a lifted one, so the knob never stays out on its own.
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            _touchBegan = false;
            OnTouchEnded.Raise();
            break;
    }
}

void JoystickInput::Follow(Vector2 touch) {
    const Vector2 offset = touch - _firstTouch;
    const float shift = glm::length(offset);
    _currentTouchShift = shift;
    Vector2 clamped = touch;
    if (shift >= _maxTouchShift) {
        const float k = shift > 0.0f ? std::clamp(_maxTouchShift / shift, 0.0f, 1.0f) : 0.0f;
        clamped = _firstTouch + offset * k;
    }
    _inputVector = clamped;
    OnTouchStay.Raise(clamped - _firstTouch);

    if (!_floatingJoystick) return;
    if (shift > _maxTouchShift) {
        const float k = std::clamp(_maxTouchShift * kFloatingShare / shift, 0.0f, 1.0f);
        _firstTouch += offset * k;
    }
    OnJoystickFloats.Raise(_firstTouch);
}

}  // namespace rb
