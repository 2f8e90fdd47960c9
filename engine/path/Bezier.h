#pragma once
// Cubic Bezier segments: a point and a tangent at a parameter t in [0, 1], from the anchor p0, its
// handle p1, the next anchor's handle p2 and the next anchor p3.
#include "engine/math/Types.h"

namespace rb::bezier {

inline Vector3 Point(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// The first derivative: the direction of travel, its length the speed per unit of t.
inline Vector3 Derivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

}  // namespace rb::bezier
