#pragma once
// A sphere collider of `_radius` around the collider's centre; scaled by the largest axis of its
// object's scale.
#include "engine/physics/Collider.h"

namespace rb {

class SphereCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override {
        Collider::Fields(v);
        v("_radius", _radius, Min{0.0f});
    }

    float radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape Shape(const Vector3& lossyScale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace rb
