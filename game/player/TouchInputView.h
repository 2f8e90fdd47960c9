#pragma once
// Draws the joystick: a base circle where the finger went down and a knob that follows the
// finger, both shown only while a touch lasts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace rb {

class JoystickInput;
class RectTransform;

class TouchInputView final : public Component {
public:
    // Share of the way a floating base circle moves towards the new centre per report.
    static constexpr float kCircleFollow = 0.25f;

    void Fields(FieldVisitor& v) override;

    Vector2 startPosition() const { return _startPosition; }

private:
    void Start() override;
    void OnDisable() override;

    void OnTouchBegan(Vector2 position);
    void OnTouchStay(Vector2 offset);
    void OnTouchEnded();
    void OnJoystickFloats(Vector2 centre);
    void SetShown(bool shown);

    Ref<RectTransform> _touchPad;
    Ref<RectTransform> _touchCircle;
    Vector2 _startPosition{0.0f};
    Ref<JoystickInput> _joystick;  // the one subscribed to, so that the same one is left
};

}  // namespace rb
