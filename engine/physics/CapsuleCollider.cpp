/*
 * Turns a radius, a height and an axis into a capsule solid in world units. The setters store a
 * value that differs and report it through ShapeChanged, while Shape works the solid out afresh
 * from the stored values on each call.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<CapsuleCollider> kRegistration{"CapsuleCollider"};
constexpr std::array<EnumEntry, 3> kDirections{{{0, "X"}, {1, "Y"}, {2, "Z"}}};
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(CapsuleDirection) { return kDirections; }

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (_direction == direction) return;
    _direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape(const Vector3& lossyScale) const {
    // The axis indexes the scale vector below, so a value outside 0 to 2 must not get through.
    const int axis = std::clamp(static_cast<int>(_direction), 0, 2);
    const Vector3 scale = glm::abs(lossyScale);
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.axis = axis;
    // The larger cross scale wins, as a capsule stays round: radius 0.5 along Y at scale (2, 1, 3)
    // gives 1.5.
    s.radius = std::abs(_radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The height runs cap to cap; a capsule shorter than its width is a sphere.
    s.halfSegment = std::max(0.0f, 0.5f * std::abs(_height) * scale[axis] - s.radius);
    return s;
}

}  // namespace rb
