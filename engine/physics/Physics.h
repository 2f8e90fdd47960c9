#pragma once
// Physics queries and settings on the current scene (Scene::Current()), the way game code calls them:
// Physics::Raycast(origin, direction, hit, maxDistance, mask). Without a current scene or without
// any collider the queries simply find nothing.
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace rb {

class Physics {
public:
    Physics() = delete;
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Ignore);
    // Fills `results` from the front and returns the count; never writes past its end.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Ignore);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    static void SyncTransforms();

    // Line segments outlining every collider of the current scene, for the renderer's debug view.
    static std::vector<DebugLine> DebugLines();
};

}  // namespace rb
