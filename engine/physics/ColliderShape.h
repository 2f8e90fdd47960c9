#pragma once
// The solid a collider stands for, in world units (its object's scale applied) about the collider's
// own centre: a box, a sphere or a capsule. Queries, contacts and debug lines all work from it.
#include <cstdint>

#include "engine/math/Types.h"

namespace rb {

enum class ColliderShapeKind : uint8_t { Box, Sphere, Capsule };

struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 halfExtents{0.5f};  // box
    float radius = 0.5f;        // sphere and capsule
    float halfSegment = 0.0f;   // capsule: half the distance between the centres of its two caps
    int axis = 1;               // capsule: 0 x, 1 y, 2 z (local to the collider's object)

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace rb
