#pragma once
// A half-line from an origin along a unit direction: camera rays through the screen, aim rays and
// physics ray casts share it.
#include "engine/math/MathUtil.h"

namespace rb {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(math::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace rb
