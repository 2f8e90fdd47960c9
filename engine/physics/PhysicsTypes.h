#pragma once
// Small value types of the physics queries: what a ray cast hit, whether queries see trigger
// volumes, and the line segments of the collider debug drawing.
#include "engine/math/Types.h"

namespace rb {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// Trigger volumes are for noticing things, not for stopping bullets: queries skip them unless asked.
enum class QueryTriggers { Ignore, Collide };

// The nearest hit of a ray cast. The pointers are valid while those objects live; keep a Ref<T> to
// hold on to one past the current frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with; null for static colliders
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;

    // The body's transform when the collider has one, else the collider's own.
    Transform& transform() const;
    GameObject& gameObject() const;
};

struct DebugLine {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    Color color;
};

}  // namespace rb
