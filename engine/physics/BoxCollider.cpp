/*
 * Turns a box's scaled size into the solid the world works with, and reports a new size only when
 * it differs.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<BoxCollider> kRegistration{"BoxCollider"};
}

void BoxCollider::SetSize(const Vector3& size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape(const Vector3& lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    // The abs keeps a mirrored scale from giving negative extents: size 2 at scale -3 gives 3.
    s.halfExtents = glm::abs(_size * lossyScale) * 0.5f;
    return s;
}

}  // namespace rb
