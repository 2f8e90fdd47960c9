#pragma once
// A wheel of a road car: a body part whose skid mark stops when it falls off.
#include "engine/core/Ref.h"
#include "game/road/CarPart.h"

namespace rb {

class WheelMark;

class CarPartWheels final : public CarPart {
public:
    void Fields(FieldVisitor& v) override;

    void PlayFallOff() override;

private:
    Ref<WheelMark> _wheelMark;
};

}  // namespace rb
