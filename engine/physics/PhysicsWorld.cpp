/*
 * Forwards the scene system's calls to the WorldImpl it owns, so that code including the public
 * header does not need the simulation's internals. The layer range check is the only decision made
 * here; the rest goes straight through.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

namespace rb {

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(scene), _impl(std::make_unique<physics_detail::WorldImpl>(scene)) {}

// Defined here because unique_ptr needs the complete WorldImpl to delete it, and the header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float dt) { _impl->Step(dt); }

Vector3 PhysicsWorld::gravity() const { return _impl->gravity(); }
void PhysicsWorld::SetGravity(const Vector3& gravity) { _impl->SetGravity(gravity); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    _impl->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // Layers run from 0 to 31. An index such as -1 or 32 is answered here and never reaches
    // LayersMeet.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return !_impl->LayersMeet(layerA, layerB);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
    return _impl->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggers triggers) {
    return _impl->OverlapSphere(center, radius, results, mask, triggers);
}

void PhysicsWorld::SyncTransforms() { _impl->SyncTransforms(); }

void PhysicsWorld::AppendDebugLines(std::vector<DebugLine>& out) { _impl->AppendDebugLines(out); }

}  // namespace rb
