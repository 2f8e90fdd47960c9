#pragma once
// A hint that draws the eye: the object pulses (shrinks a little and grows back, over and over)
// while a pointer arrow above it pops up and bobs. Level content binds the start and the stop to
// scene or UI events.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace rb {

class ScaleAnimator final : public Component {
public:
    static constexpr float kPulseFactor = 0.95f;
    static constexpr float kArrowShowSeconds = 0.1f;
    static constexpr float kArrowHideSeconds = 0.3f;
    static constexpr float kBobHeight = 1.2f;
    static constexpr float kBobSeconds = 1.0f;

    void Fields(FieldVisitor& v) override;

    void StartAnimateScale();
    void StopAnimateScale();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ScaleArrow(float uniformScale, float seconds);

    Ref<Transform> _objectToAnimate;
    Ref<Transform> _arrow;
    float _fastDuration = 0.25f;    // back to size when stopped
    float _normalDuration = 0.4f;   // one half of a pulse
    float _startAnimateScale = 1.0f;
    // The pulse (and the return to size after it), the bob, and the arrow's popping up or away.
    Tween _scaleTween;
    Tween _moveTween;
    Tween _arrowScaleTween;
    // Where the arrow rests (in its parent's space): every bob starts from there, so a hint started
    // and stopped many times keeps its arrow in place instead of letting it creep upwards.
    Vector3 _arrowRest{0.0f};
};

}  // namespace rb
