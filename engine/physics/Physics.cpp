/*
 * Passes static calls on to the PhysicsWorld of the current scene. The world is looked up anew on
 * each call, so a change of scene needs no notice here. Queries use a world that already exists
 * and fall back to a plain answer without one, while settings ask the scene for one and log a
 * warning if there is no scene.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace rb {

namespace {
// Queries need no world when there is nothing to hit; settings make one.
PhysicsWorld* ExistingWorld() {
    Scene* scene = Scene::Current();
    return scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
}
PhysicsWorld* WorldForSettings() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log().warn("physics settings changed with no scene to hold them");
        return nullptr;
    }
    return &scene->System<PhysicsWorld>();
}
}  // namespace

// Needs a filled hit, since a default one has no collider either. For a collider on a child of a
// body this is the body's transform, not the child's.
Transform& RaycastHit::transform() const { return rigidbody ? rigidbody->transform() : collider->transform(); }
GameObject& RaycastHit::gameObject() const { return transform().gameObject(); }
// Unlike a RaycastHit, this names the collider's own object even when a body higher up moves it.
GameObject& Collision::gameObject() const { return collider->gameObject(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* world = ExistingWorld();
    // With no world the result is false and `hit` keeps whatever it held.
    return world && world->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, LayerMask mask,
                                   QueryTriggers triggers) {
    PhysicsWorld* world = ExistingWorld();
    return world ? world->OverlapSphere(center, radius, results, mask, triggers) : 0;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = WorldForSettings()) world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = ExistingWorld();
    // Without a world no pair has been set to ignore, so the answer is false.
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

Vector3 Physics::gravity() {
    PhysicsWorld* world = ExistingWorld();
    // Asking for gravity does not create a world; without one the answer is this fixed vector.
    return world ? world->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* world = WorldForSettings()) world->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = ExistingWorld()) world->SyncTransforms();
}

std::vector<DebugLine> Physics::DebugLines() {
    std::vector<DebugLine> lines;
    if (PhysicsWorld* world = ExistingWorld()) world->AppendDebugLines(lines);
    return lines;
}

}  // namespace rb
