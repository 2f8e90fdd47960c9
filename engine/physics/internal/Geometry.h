#pragma once
// Exact geometry on collider solids: ray entry, nearest point, volume and moments of inertia, and
// outlines. Engine-internal; plain glm, so the queries need nothing from the simulation but poses.
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsTypes.h"

namespace rb::physics_detail {

// A rigid placement: origin, and rotation whose columns are the local axes in world space.
struct Frame {
    Vector3 origin{0.0f};
    glm::mat3 basis{1.0f};
};

// Where a ray (unit direction) first enters the solid within maxDistance. A ray that starts inside
// the solid does not hit it, so a shot fired from within a body passes out of it.
bool RaycastSolid(const ColliderShape& shape, const Frame& frame, const Vector3& origin, const Vector3& direction,
                  float maxDistance, float& distance, Vector3& normal);
// The point of the solid nearest to `point`; the point itself when inside.
Vector3 ClosestPointOnSolid(const ColliderShape& shape, const Frame& frame, const Vector3& point);
float SolidVolume(const ColliderShape& shape);
// Principal moments of inertia about the solid's centre, along its own axes.
Vector3 SolidInertia(const ColliderShape& shape, float mass);
// Half the thinnest dimension: a step moving the solid further than this might pass through things.
float SolidMinExtent(const ColliderShape& shape);
void AppendSolidLines(const ColliderShape& shape, const Frame& frame, const Color& color, std::vector<DebugLine>& out);

}  // namespace rb::physics_detail
