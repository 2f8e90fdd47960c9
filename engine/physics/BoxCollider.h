#pragma once
// A box collider of `_size` (in its object's space) around the collider's centre.
#include "engine/physics/Collider.h"

namespace rb {

class BoxCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override {
        Collider::Fields(v);
        v("_size", _size, Min{0.0f});
    }

    Vector3 size() const { return _size; }
    void SetSize(const Vector3& size);

    ColliderShape Shape(const Vector3& lossyScale) const override;

private:
    Vector3 _size{1.0f};
};

}  // namespace rb
