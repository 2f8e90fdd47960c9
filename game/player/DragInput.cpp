#include "game/player/DragInput.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "game/core/Helper.h"

namespace rb {

namespace {
const ComponentRegistration<DragInput> kRegistration{"DragInput"};

float Drift(float coordinate, float size, float border, float step) {
    if (coordinate <= border * size) return -step;
    if (coordinate >= (1.0f - border) * size) return step;
    return 0.0f;
}
}  // namespace

DragInput* DragInput::Instance() { return SingleInstance<DragInput>::Get(); }

void DragInput::Awake() { SingleInstance<DragInput>::Register(*this); }

void DragInput::TurnOffInput() {
    _touchBegan = false;
    OnTouchEnded.Raise();  // a running aim must end, or the player would keep firing
    _isOff = true;
}

void DragInput::TurnOnInput() { _isOff = false; }

Vector2 DragInput::EdgeDrift(Vector2 position) const {
    const Vector2 screen(Input::ScreenSize());
    return {Drift(position.x, screen.x, _percentScreenToAutoMove, _autoMoveDelta),
            Drift(position.y, screen.y, _percentScreenToAutoMove, _autoMoveDelta)};
}

void DragInput::Update() {
    if (_isOff || Input::TouchCount() == 0) return;
    // A touch that began on free screen is followed over buttons; one that began on a button is
    // the button's until it slides off.
    if (!_touchBegan && Helper::IsPointerOverUI()) return;

    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            _touchBegan = true;
            _lastTouch = touch.position;
            OnTouchBegan.Raise(Vector2(0.0f));
            break;
        case TouchPhase::Moved: {
            const Vector2 delta = touch.position - _lastTouch;
            _lastTouch = touch.position;
            _touchDelta = delta;
            OnTouchStay.Raise(delta);
            break;
        }
        case TouchPhase::Stationary:
            OnTouchStay.Raise(EdgeDrift(touch.position));
            break;
        // A cancelled touch (the system took the finger away) ends like a lifted one; otherwise
        // the aim would stay on and the player would fire with no finger on the screen.
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            _touchBegan = false;
            OnTouchEnded.Raise();
            break;
    }
}

}  // namespace rb
