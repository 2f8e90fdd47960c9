/*
 * Ties a collider's life and settings to the physics world. Enabling joins the world, disabling or
 * destruction leaves it, and changes in between are passed on only while the slot is marked as in
 * the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace rb {

Collider::Collider() = default;

Collider::~Collider() {
    // Leaving happens in OnDisable; this only keeps the world from pointing at a dead collider.
    if (_slot && _slot->inWorld) _slot->world->RemoveCollider(*_slot);
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().impl().AddCollider(*this); }

void Collider::OnDisable() {
    if (_slot && _slot->inWorld) _slot->world->RemoveCollider(*_slot);
}

void Collider::SetCenter(const Vector3& center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (!_slot || !_slot->inWorld) return;
    physics_detail::WorldImpl& world = *_slot->world;
    // Leaving and joining again lets the old contacts end before the collider comes back as the
    // other kind.
    world.RemoveCollider(*_slot);
    if (isActiveAndEnabled()) world.AddCollider(*this);  // unless an exit callback switched it off
}

void Collider::ShapeChanged() {
    if (_slot && _slot->inWorld) _slot->world->ReshapeCollider(*_slot);
}

Rigidbody* Collider::attachedRigidbody() const {
    // No owner means a static collider, so that case gives null as well.
    return _slot && _slot->inWorld && _slot->owner ? _slot->owner->body : nullptr;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    if (_slot && _slot->inWorld)
        return physics_detail::ClosestPointOnSolid(_slot->shape, _slot->world->ColliderWorldFrame(*_slot), point);
    // Outside the world the frame comes from the transform. TransformPoint scales the centre, but
    // the basis holds rotation alone because Shape has already applied the scale to the solid.
    const Transform& t = transform();
    physics_detail::Frame frame;
    frame.origin = t.TransformPoint(_center);
    frame.basis = glm::mat3_cast(t.rotation());
    return physics_detail::ClosestPointOnSolid(Shape(t.lossyScale()), frame, point);
}

}  // namespace rb
