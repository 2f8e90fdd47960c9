#pragma once
// Base of the box, sphere and capsule colliders: a solid (or, as a trigger, a volume that only
// notices what enters and leaves) placed at `_center` in its object's space. A collider moves with
// the nearest enabled Rigidbody at or above its object; with none, it is static and follows its
// transform. Enabling, disabling and (de)activating the object add it to and remove it from the world.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace rb {

class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
class WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
public:
    ~Collider() override;

    void Fields(FieldVisitor& v) override {
        v("_center", _center);
        v("_isTrigger", _isTrigger);
    }

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center);
    bool isTrigger() const { return _isTrigger; }
    // Turning a collider into a trigger (or back) while it touches things ends those contacts first.
    void SetTrigger(bool isTrigger);

    // The body this collider moves with while it is in the world; null when static or not in the world.
    Rigidbody* attachedRigidbody() const;
    // The point of the solid nearest to `point` (the point itself when it lies inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // The solid in world units for an object of this lossy scale.
    virtual ColliderShape Shape(const Vector3& lossyScale) const = 0;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    // Derived colliders call this after changing a dimension so the world rebuilds the solid.
    void ShapeChanged();

private:
    friend class physics_detail::WorldImpl;

    Vector3 _center{0.0f};
    bool _isTrigger = false;
    // The world's record, kept while disabled so that a pooled collider needs nothing new.
    std::unique_ptr<physics_detail::ColliderSlot> _slot;
};

}  // namespace rb
