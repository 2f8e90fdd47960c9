#pragma once
// The aiming finger: turns the first touch on free screen into began / moved-by / ended events,
// with a slow drift while the finger rests near a screen edge, so that holding it there keeps
// turning the aim. One per level, reached through Instance().
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"

namespace rb {

class DragInput final : public Component {
public:
    // Before the aim, so that the aim moves by this frame's drag in this very frame.
    static constexpr int kExecutionOrder = -200;

    // A touch began; the vector is always (0, 0).
    Event<Vector2> OnTouchBegan;
    // Movement in screen pixels since the last report, or the edge drift of a resting finger.
    Event<Vector2> OnTouchStay;
    // The touch ended or was cancelled, or input was switched off.
    Event<> OnTouchEnded;

    // The reader created last; null once it is destroyed.
    static DragInput* Instance();

    void Fields(FieldVisitor& v) override {
        v("_percentScreenToAutoMove", _percentScreenToAutoMove, Range{0.0f, 0.5f});
        v("_autoMoveDelta", _autoMoveDelta, Min{0.0f});
    }
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Ends a running touch (its listeners hear it end) and ignores touches until TurnOnInput.
    void TurnOffInput();
    void TurnOnInput();

    bool touchBegan() const { return _touchBegan; }
    bool isOff() const { return _isOff; }
    Vector2 touchDelta() const { return _touchDelta; }

    // What a finger resting at `position` reports: one step of `_autoMoveDelta` towards each edge
    // whose border (a share `_percentScreenToAutoMove` of the screen) it lies in.
    Vector2 EdgeDrift(Vector2 position) const;

private:
    void Awake() override;
    void Update() override;

    float _percentScreenToAutoMove = 0.15f;
    float _autoMoveDelta = 1.0f;
    Vector2 _touchDelta{0.0f};
    Vector2 _lastTouch{0.0f};
    bool _touchBegan = false;
    bool _isOff = false;
};

}  // namespace rb
