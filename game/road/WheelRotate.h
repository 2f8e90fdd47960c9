#pragma once
// Spins a car's wheels every frame; a wheel that falls off stops spinning.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/BulletType.h"

namespace rb {

class CarPart;
class IDamageable;

class WheelRotate final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // From the moment the car is sent to fight its wheels can be shot off: each one that falls
    // leaves the spin. Calling it again changes nothing.
    void Init();

private:
    void OnEnable() override;
    void RemoveWheel(IDamageable& wheel, BulletType bulletType);
    Sequence Spin();

    std::vector<Ref<CarPart>> _wheels;
    float _rotationSpeed = 20.0f;  // degrees per second
    SequenceHandle _spin;
};

}  // namespace rb
