/*
 * Turns the stored radius and an object's scale into a world-size sphere: signs are dropped, so
 * radius 0.5 at scale (1, -3, 2) gives 1.5, and setting an equal radius skips ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<SphereCollider> kRegistration{"SphereCollider"};
}

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape(const Vector3& lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.radius = std::abs(_radius) * std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    return s;
}

}  // namespace rb
