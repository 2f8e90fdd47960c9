#pragma once
// A body part that carries a wheel's skid mark, such as the arch over a wheel: it does not spin
// with the wheel, so the mark stays at the tyre. It behaves as any other body part.
#include "game/road/CarPart.h"

namespace rb {

class CarPartWheelMark final : public CarPart {};

}  // namespace rb
