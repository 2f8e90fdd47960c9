#pragma once
// The engine's one random generator: seedable, the same sequence for the same seed on every machine.
#include <cstdint>

#include "engine/math/Types.h"

namespace rb {

class Random {
public:
    static void Seed(uint64_t seed);
    // [a, b) for integers; a when b <= a.
    static int Range(int a, int b);
    // [a, b] inclusive for floats.
    static float Range(float a, float b);
    // [0, 1] inclusive.
    static float Value();
    // A point inside (or on) the unit circle, uniformly spread.
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static uint32_t NextUInt();

private:
    static uint64_t _state;
};

}  // namespace rb
