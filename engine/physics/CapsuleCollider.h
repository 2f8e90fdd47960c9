/*
 * Keeps the capsule's dimensions unscaled and offers them to a FieldVisitor by name; the setters
 * also have the world rebuild the solid when a value changes.
 */
#pragma once
// A capsule collider: `_height` from end to end (caps included) along `_direction`, `_radius` thick.
#include <span>

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"

namespace rb {

// The values double as indices into a Vector3, so renumbering them would break Shape.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
std::span<const EnumEntry> EnumEntriesOf(CapsuleDirection);

class CapsuleCollider final : public Collider {
public:
    void Fields(FieldVisitor& v) override {
        Collider::Fields(v);
        v("_radius", _radius, Min{0.0f});
        v("_height", _height, Min{0.0f});
        v("_direction", _direction);
    }

    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

    ColliderShape Shape(const Vector3& lossyScale) const override;

private:
    // At scale 1 the defaults give a half segment of 0.5 * 2 - 0.5 = 0.5.
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace rb
