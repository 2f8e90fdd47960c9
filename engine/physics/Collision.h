#pragma once
// What OnCollisionEnter tells a component: the collider it started touching, that collider's body,
// the first contact and how fast the two met.
#include "engine/math/Types.h"

namespace rb {

class Collider;
class Rigidbody;
class GameObject;

struct Collision {
    Collider* collider = nullptr;      // the other object's collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null when it is static
    Collider* thisCollider = nullptr;  // the receiving side's own collider
    Vector3 point{0.0f};               // first contact, on the other collider's surface
    Vector3 normal{0.0f};              // unit, pointing from the other collider towards this one
    Vector3 relativeVelocity{0.0f};    // this side's velocity minus the other's, as they met

    GameObject& gameObject() const;  // the other collider's object
};

}  // namespace rb
