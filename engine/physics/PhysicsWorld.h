#pragma once
// The scene's physics (a SceneSystem: `scene.System<PhysicsWorld>()`). Each fixed step it pushes
// transforms moved by code into the simulation, advances it by the step, writes the poses of moving
// bodies back to their transforms and then tells the components of both objects about triggers
// entered and left and collisions begun. Queries see the world as of the last step, plus colliders
// added or changed since; SyncTransforms() pushes moved transforms at once.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/PhysicsTypes.h"

namespace rb {

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld final : public SceneSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void OnPhysicsStep(float dt) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);

    // All pairs of the 32 layers collide until told otherwise. Queries use their own masks instead.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Nearest hit along the ray within maxDistance on the masked layers (starting inside a collider
    // does not hit it). Allocates nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders touching or inside the sphere, nearest first (equal distances by the order they
    // joined the world); writes at most results.size() of them and returns how many it wrote.
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                      LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Ignore);

    void SyncTransforms();

    // Outlines of every collider in the world, appended to `out`.
    void AppendDebugLines(std::vector<DebugLine>& out);

    physics_detail::WorldImpl& impl() { return *_impl; }

private:
    std::unique_ptr<physics_detail::WorldImpl> _impl;
};

}  // namespace rb
