#pragma once
// Spins a minigun's barrel cluster half a turn about its own z axis every quarter second, for
// ever, from its first frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace rb {

class MiniGunRotator final : public Component {
public:
    static constexpr float kTurnSeconds = 0.25f;
    static constexpr float kTurnDegrees = 180.0f;

    void Fields(FieldVisitor& v) override;

    // The same spin; for a control or an animation to start.
    void StartRotation();

private:
    void Start() override;

    Ref<Transform> _transformForRotation;
    Tween _rotation;
};

}  // namespace rb
