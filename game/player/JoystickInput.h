#pragma once
// An on-screen joystick read from the first touch on free screen: where the finger went down is
// the centre, and every frame reports the finger's offset from it, held within a radius. A
// floating joystick drags its centre after a finger that goes beyond the radius.
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/ui/RectTransform.h"

namespace rb {

class JoystickInput final : public Component {
public:
    static constexpr int kExecutionOrder = -200;
    // A floating centre stops this share of the radius short of the finger, so it trails it.
    static constexpr float kFloatingShare = 0.85f;

    // A touch began at this screen position.
    Event<Vector2> OnTouchBegan;
    // The (clamped) finger's offset from the centre.
    Event<Vector2> OnTouchStay;
    // The touch ended or was cancelled, or input was switched off.
    Event<> OnTouchEnded;
    // The centre, on every report while the joystick floats.
    Event<Vector2> OnJoystickFloats;

    // The joystick created last; null once it is destroyed.
    static JoystickInput* Instance();

    void Fields(FieldVisitor& v) override {
        v("_maxTouchShift", _maxTouchShift, Min{0.0f});
        v("_parentCanvas", _parentCanvas, Required{});
        v("_floatingJoystick", _floatingJoystick);
    }
    int ExecutionOrder() const override { return kExecutionOrder; }

    void TurnOffInput();
    void TurnOnInput();

    // The radius in screen pixels (scaled with the canvas on creation).
    float maxTouchShift() const { return _maxTouchShift; }
    Vector2 firstTouch() const { return _firstTouch; }
    Vector2 inputVector() const { return _inputVector; }
    float currentTouchShift() const { return _currentTouchShift; }
    bool touchBegan() const { return _touchBegan; }

private:
    void Awake() override;
    void Update() override;
    void Follow(Vector2 touch);

    float _maxTouchShift = 70.0f;
    Ref<RectTransform> _parentCanvas;
    bool _floatingJoystick = false;
    Vector2 _firstTouch{0.0f};
    Vector2 _inputVector{0.0f};
    float _currentTouchShift = 0.0f;
    bool _touchBegan = false;
    bool _isOff = false;
};

}  // namespace rb
