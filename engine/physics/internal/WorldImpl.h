#pragma once
// Engine-internal: the Bullet side of the physics world and the records it keeps for colliders and
// bodies. Only engine/physics .cpp files include this header; game code never sees Bullet.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Layers.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/internal/Geometry.h"

namespace rb {

class Scene;
class Collider;
class Rigidbody;
class Component;
class GameObject;
class Transform;

namespace physics_detail {

struct BodySlot;
class WorldImpl;

// Tags in btCollisionObject::userIndex saying what the user pointer points at.
constexpr int kBodyTag = 1;      // a BodySlot: a rigid body with its compound of solid colliders
constexpr int kColliderTag = 2;  // a ColliderSlot: a static collider or a trigger volume

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
Frame ToFrame(const btTransform& t);

// The world's record of one collider; owned by the collider, kept while it is disabled so that a
// pooled object coming back needs no new simulation objects.
struct ColliderSlot {
    ColliderSlot(Collider& c, WorldImpl& w) : collider(&c), world(&w) {}
    ~ColliderSlot();

    Collider* collider;
    WorldImpl* world;
    uint32_t id = 0;  // identity of its contacts while in the world; new on every add
    bool inWorld = false;
    bool trigger = false;
    int layer = 0;
    uint32_t syncedVersion = 0;  // the transform version last pushed into the simulation
    uintptr_t ancestry = 0;      // hash of the parent chain, to notice re-parenting
    Vector3 scale{1.0f};
    ColliderShape shape;
    std::unique_ptr<btCollisionShape> btShape;
    btTransform local = btTransform::getIdentity();  // in the owner body's frame (object pose, unscaled)
    BodySlot* owner = nullptr;
    int childIndex = -1;  // index in the owner's compound (solid colliders on a body)
    // Static colliders and triggers are objects of their own; solid colliders on a body are not.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    size_t listIndex = 0;
};

struct BodySlot {
    BodySlot(Rigidbody& b, WorldImpl& w) : body(&b), world(&w) {}
    ~BodySlot();

    Rigidbody* body;
    WorldImpl* world;
    bool inWorld = false;
    bool kinematic = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderSlot*> children;  // solid colliders, in compound child order
    std::vector<ColliderSlot*> triggers;  // trigger colliders riding on this body
    // The simulated pose is the object's pose times this: the centre of mass for a compound of
    // several colliders, the collider's own placement when there is just one.
    btTransform offset = btTransform::getIdentity();
    uint32_t syncedVersion = 0;
    bool dirty = false;  // centre of mass, inertia and child placement need recomputing
    bool hasTargetPosition = false;
    bool hasTargetRotation = false;
    Vector3 targetPosition{0.0f};
    Quaternion targetRotation{1, 0, 0, 0};
    bool writeTarget = false;    // a kinematic move to hand to the transform after the step
    bool movedThisStep = false;  // kinematic: moved, so awake for this step
    bool activeAtStepStart = false;
    btVector3 stepStartVelocity{0, 0, 0};
    uint32_t layerBits = 1;
    size_t listIndex = 0;
    // Bodies this one never touches; each side lists the other, and a dying slot leaves its peers'.
    std::vector<BodySlot*> ignored;
    bool Ignores(const BodySlot* other) const;
};

// Reusable lists for code that may run nested inside itself; a lease takes the next free list.
template <class T>
class ScratchStack {
public:
    class Lease {
    public:
        explicit Lease(ScratchStack& stack) : _stack(stack), _list(stack.Take()) {}
        ~Lease() { --_stack._depth; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return _list; }
        std::vector<T>* operator->() { return &_list; }

    private:
        ScratchStack& _stack;
        std::vector<T>& _list;
    };

private:
    std::vector<T>& Take() {
        if (_depth == _lists.size()) _lists.emplace_back();
        std::vector<T>& list = _lists[_depth++];
        list.clear();
        return list;
    }
    std::deque<std::vector<T>> _lists;  // deque: leased lists stay put as it grows
    size_t _depth = 0;
};

// Decides which broadphase pairs get contact tests: never two parts of one body, never two static
// things, never kinematic against kinematic or static unless a trigger is involved, and only layers
// the collision matrix lets meet.
struct PairFilter final : btOverlapFilterCallback {
    WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

class WorldImpl {
public:
    explicit WorldImpl(Scene& scene);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    Scene& scene() const { return _scene; }

    // --- colliders and bodies joining and leaving ---------------------------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(ColliderSlot& slot);
    void ReshapeCollider(ColliderSlot& slot);
    void AddBody(Rigidbody& body);
    void RemoveBody(BodySlot& slot);
    // The body's record, made on first need (a body can be paired before it first enters the world).
    BodySlot& SlotOf(Rigidbody& body);
    void IgnoreCollision(BodySlot& a, BodySlot& b, bool ignore);
    void ApplyBodySettings(BodySlot& slot);
    void SetKinematic(BodySlot& slot, bool kinematic);

    // --- body poses -----------------------------------------------------------------------------------
    Frame BodyFrame(BodySlot& slot);  // the object's pose as the simulation has it
    void TeleportBody(BodySlot& slot);
    void FlushBody(BodySlot& slot);
    // Before code reads or pushes a body between steps: its shape and its pose as its transform has
    // them now (a part riding a moving car has moved since the last step).
    void CatchUpBody(BodySlot& slot);
    void MarkDirty(BodySlot& slot);
    void ActivateKinematic(BodySlot& slot);
    void WakeBody(BodySlot& slot);
    Frame ColliderWorldFrame(ColliderSlot& slot);  // brings the owner body up to date first
    Frame FrameOf(const ColliderSlot& slot) const;

    // --- the step ---------------------------------------------------------------------------------------
    void SyncTransforms();
    void Step(float dt);

    // --- layers and queries -----------------------------------------------------------------------------
    bool LayersMeet(int a, int b) const { return (_layerRows[static_cast<size_t>(a)] >> b) & 1u; }
    bool AnyLayersMeet(uint32_t bitsA, uint32_t bitsB) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    Vector3 gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggers triggers);
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, LayerMask mask,
                      QueryTriggers triggers);
    void AppendDebugLines(std::vector<DebugLine>& out);

    // What a collision object stands for, for the pair filter.
    struct ObjectInfo {
        BodySlot* body = nullptr;
        uint32_t layers = 0;
        bool trigger = false;
        bool dynamic = false;
    };
    static ObjectInfo Describe(const btCollisionObject& object);
    static ColliderSlot* ResolveCollider(const btCollisionObject& object, int childIndex);

private:
    struct PairRecord {
        uint64_t key = 0;
        uint32_t seq = 0;
        ColliderSlot* a = nullptr;  // the side with the lower id
        ColliderSlot* b = nullptr;
        uint32_t idA = 0, idB = 0;
        bool trigger = false;
        bool announced = false;  // its enter callback has been delivered
        Vector3 pointOnA{0.0f}, pointOnB{0.0f};
        Vector3 normal{0.0f};  // from b towards a
        Vector3 velocityA{0.0f}, velocityB{0.0f};
    };

    void Attach(ColliderSlot& slot, BodySlot* owner);
    void Detach(ColliderSlot& slot);
    void EnsureShape(ColliderSlot& slot);
    BodySlot* FindBodyAbove(const Collider& collider) const;
    btTransform LocalInOwner(const ColliderSlot& slot) const;
    void FlushDirty();
    void RebuildBody(BodySlot& slot);
    void RefreshLayerBits(BodySlot& slot);
    void Refilter(btCollisionObject& object);
    void AddRigid(BodySlot& slot);
    void RemoveRigid(BodySlot& slot);
    void PlaceTriggers(BodySlot& slot, const btTransform& bodyFrame);
    void SetTriggersActive(BodySlot& slot, bool active);
    void ApplyTarget(BodySlot& slot);
    void MoveStatic(ColliderSlot& slot);
    void UpdateAabb(btCollisionObject& object);  // only once it is in the world
    void WakeBodiesIn(const btVector3& min, const btVector3& max);
    void WriteBack();
    void WriteDynamic(BodySlot& slot);
    void SyncOwnColliders(BodySlot& slot, uint32_t version);
    btTransform ObjectFrame(const BodySlot& slot) const;  // body frame from the simulation pose
    void SetBodyShape(BodySlot& slot, btCollisionShape* shape);

    void CollectPairs();
    void DeliverEvents();
    void PurgePairs(ColliderSlot& slot, GameObject* ownerObject);
    Vector3 VelocityOf(const ColliderSlot& slot) const;
    void DeliverTrigger(bool enter, Collider& a, GameObject* aBody, Collider& b, GameObject* bBody);
    void DeliverCollision(const PairRecord& record);
    template <class Call>
    void ForEachReceiver(GameObject& object, GameObject* bodyObject, const Collider& self, const Collider& other,
                         Call call);
    template <class Call>
    void CallComponents(GameObject& object, const Collider& self, const Collider& other, Call call);
    GameObject* BodyObjectOf(const ColliderSlot& slot) const;

    Scene& _scene;
    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    PairFilter _filter;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> _layerRows{};
    bool _refilterAll = false;
    float _lastStep = 0.02f;

    uint32_t _nextId = 0;
    std::vector<ColliderSlot*> _colliders;
    std::vector<BodySlot*> _bodies;
    std::vector<BodySlot*> _dirtyBodies;

    std::vector<PairRecord> _touching;  // pairs touching after the last step, sorted by key
    std::vector<PairRecord> _found;
    std::vector<PairRecord> _exits;
    std::vector<PairRecord> _enters;
    bool _delivering = false;

    struct OverlapHit {
        float distance;
        uint32_t id;
        Collider* collider;
    };
    std::vector<OverlapHit> _overlapHits;
    std::vector<std::pair<const btDbvtNode*, float>> _rayStack;
    std::vector<Collider*> _colliderScratch;

    // Callbacks may nest (a callback disables a collider, whose exits are delivered at once), so each
    // level leases its own scratch list.
    ScratchStack<Component*> _componentScratch;
    ScratchStack<ColliderSlot*> _slotScratch;
    ScratchStack<PairRecord> _pairScratch;
};

}  // namespace physics_detail
}  // namespace rb
