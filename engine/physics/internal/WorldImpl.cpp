// The world's bookkeeping: colliders and bodies joining and leaving, compound bodies, moved
// transforms pushed in before each step and moving bodies written back after it.
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace rb::physics_detail {

namespace {

// Bullet multiplies the frictions of the two sides: 0.775^2 gives the usual 0.6 between two things.
constexpr float kFriction = 0.775f;
constexpr float kLinearSleepSpeed = 0.2f;    // units per second
constexpr float kAngularSleepSpeed = 0.25f;  // radians per second
constexpr float kMinDimension = 1e-4f;
constexpr int kAllFilter = btBroadphaseProxy::AllFilter;

btTransform Offset(const btVector3& v) { return btTransform(btMatrix3x3::getIdentity(), v); }

// Compound children on different layers: the pair filter sees whole bodies, this sees the parts.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
    const auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
    if (!sa || !sb) return true;
    return sa->world->LayersMeet(sa->layer, sb->layer);
}

uintptr_t Ancestry(const Transform& t) {
    uintptr_t h = static_cast<uintptr_t>(1469598103934665603ull);
    for (const Transform* p = t.parent(); p; p = p->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * static_cast<uintptr_t>(1099511628211ull);
    return h;
}

bool SamePlacement(const btTransform& a, const btTransform& b) {
    constexpr btScalar kEpsilon = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kEpsilon * kEpsilon) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > kEpsilon * kEpsilon) return false;
    return true;
}

// Drag as a per-step factor 1 / (1 + drag * dt), in Bullet's form (1 - damping)^dt.
float Damping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float factor = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(factor, 1.0f / dt), 0.0f, 1.0f);
}

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s) {
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ColliderShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // Bullet rounds a box's edges by its margin; keep that small against thin boards.
            const float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::min(0.04f, 0.2f * thinnest));
            shape = std::move(box);
            break;
        }
        case ColliderShapeKind::Sphere: shape = std::make_unique<btSphereShape>(s.radius); break;
        case ColliderShapeKind::Capsule:
            if (s.axis == 0) shape = std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
            else if (s.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
            else shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
            break;
    }
    return shape;
}

template <class T>
void SwapRemove(std::vector<T*>& list, T& item) {
    const size_t i = item.listIndex;
    assert(i < list.size() && list[i] == &item);
    list[i] = list.back();
    list[i]->listIndex = i;
    list.pop_back();
}

struct BodyWaker final : btBroadphaseAabbCallback {
    WorldImpl* world = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object && object->getUserIndex() == kBodyTag)
            world->WakeBody(*static_cast<BodySlot*>(object->getUserPointer()));
        return true;
    }
};

}  // namespace

Frame ToFrame(const btTransform& t) {
    Frame f;
    f.origin = FromBt(t.getOrigin());
    const btMatrix3x3& m = t.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) f.basis[c][r] = m[r][c];
    return f;
}

ColliderSlot::~ColliderSlot() { assert(!inWorld && "a collider left its world without being removed"); }
BodySlot::~BodySlot() {
    assert(!inWorld && "a body left its world without being removed");
    for (BodySlot* peer : ignored) std::erase(peer->ignored, this);
}

bool BodySlot::Ignores(const BodySlot* other) const {
    return !ignored.empty() && std::find(ignored.begin(), ignored.end(), other) != ignored.end();
}

// --- pair filter -------------------------------------------------------------------------------------

WorldImpl::ObjectInfo WorldImpl::Describe(const btCollisionObject& object) {
    ObjectInfo info;
    if (object.getUserIndex() == kBodyTag) {
        auto* body = static_cast<BodySlot*>(object.getUserPointer());
        info.body = body;
        info.layers = body->layerBits;
        info.dynamic = !body->kinematic;
    } else if (object.getUserIndex() == kColliderTag) {
        auto* slot = static_cast<ColliderSlot*>(object.getUserPointer());
        info.body = slot->owner;
        info.layers = 1u << slot->layer;
        info.trigger = slot->trigger;
    }
    return info;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    auto* o0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
    if (!o0 || !o1) return true;
    const auto a = WorldImpl::Describe(*o0);
    const auto b = WorldImpl::Describe(*o1);
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (a.body && b.body && a.body->Ignores(b.body)) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return world->AnyLayersMeet(a.layers, b.layers);
}

ColliderSlot* WorldImpl::ResolveCollider(const btCollisionObject& object, int childIndex) {
    if (object.getUserIndex() == kColliderTag) return static_cast<ColliderSlot*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyTag) return nullptr;
    auto* body = static_cast<BodySlot*>(object.getUserPointer());
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->children.size())
        return body->children[static_cast<size_t>(childIndex)];
    return body->children.size() == 1 ? body->children.front() : nullptr;
}

bool WorldImpl::AnyLayersMeet(uint32_t bitsA, uint32_t bitsB) const {
    while (bitsA) {
        const int layer = std::countr_zero(bitsA);
        if (_layerRows[static_cast<size_t>(layer)] & bitsB) return true;
        bitsA &= bitsA - 1;
    }
    return false;
}

// --- the world ---------------------------------------------------------------------------------------

WorldImpl::WorldImpl(Scene& scene)
    : _scene(scene), _dispatcher(&_config), _world(&_dispatcher, &_broadphase, &_solver, &_config) {
    _layerRows.fill(~0u);
    _filter.world = this;
    _broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_filter);
    _world.setGravity(ToBt(_gravity));
    // Resting and static things keep their bounds; what moves is updated where it moves.
    _world.setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
    _lastStep = scene.time().fixedDeltaTime;
    // Room for a busy level's contacts from the start, so a burst of wreckage does not grow the
    // lists in the middle of a fight.
    constexpr size_t kExpectedPairs = 512;
    _touching.reserve(kExpectedPairs);
    _found.reserve(kExpectedPairs);
    _enters.reserve(kExpectedPairs);
    _exits.reserve(kExpectedPairs);
}

WorldImpl::~WorldImpl() {
    // Components leave in their OnDisable before the scene drops its systems; this only guards
    // against a record outliving the world.
    for (ColliderSlot* c : _colliders) {
        if (c->objectInWorld) _world.removeCollisionObject(c->object.get());
        c->objectInWorld = false;
        c->inWorld = false;
        c->owner = nullptr;
    }
    for (BodySlot* b : _bodies) {
        _world.removeRigidBody(b->rigid.get());
        b->inWorld = false;
        b->children.clear();
        b->triggers.clear();
    }
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    const uint32_t beforeA = _layerRows[ua], beforeB = _layerRows[ub];
    if (ignore) {
        _layerRows[ua] &= ~(1u << b);
        _layerRows[ub] &= ~(1u << a);
    } else {
        _layerRows[ua] |= 1u << b;
        _layerRows[ub] |= 1u << a;
    }
    if (_layerRows[ua] != beforeA || _layerRows[ub] != beforeB) _refilterAll = true;
}

void WorldImpl::SetGravity(const Vector3& g) {
    _gravity = g;
    _world.setGravity(ToBt(g));
    for (BodySlot* b : _bodies) {
        ApplyBodySettings(*b);
        if (!b->kinematic) b->rigid->activate(true);
    }
}

// --- colliders ---------------------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& collider) {
    if (!collider._slot) collider._slot = std::make_unique<ColliderSlot>(collider, *this);
    ColliderSlot& s = *collider._slot;
    if (s.inWorld) return;
    s.inWorld = true;
    if (++_nextId == 0) ++_nextId;
    s.id = _nextId;
    s.trigger = collider._isTrigger;
    s.layer = collider.gameObject().layer();
    s.listIndex = _colliders.size();
    _colliders.push_back(&s);
    Transform& t = collider.transform();
    s.ancestry = Ancestry(t);
    Attach(s, FindBodyAbove(collider));
    s.syncedVersion = t.version();
}

void WorldImpl::RemoveCollider(ColliderSlot& s) {
    if (!s.inWorld) return;
    GameObject* ownerObject = BodyObjectOf(s);
    Detach(s);
    SwapRemove(_colliders, s);
    s.inWorld = false;
    PurgePairs(s, ownerObject);
}

void WorldImpl::ReshapeCollider(ColliderSlot& s) {
    if (!s.inWorld) return;
    BodySlot* owner = s.owner;
    Detach(s);
    Attach(s, owner);
    s.syncedVersion = s.collider->transform().version();
}

void WorldImpl::EnsureShape(ColliderSlot& s) {
    const Transform& t = s.collider->transform();
    s.scale = t.lossyScale();
    ColliderShape shape = s.collider->Shape(s.scale);
    shape.halfExtents = glm::max(glm::abs(shape.halfExtents), Vector3(kMinDimension));
    shape.radius = std::max(std::abs(shape.radius), kMinDimension);
    shape.halfSegment = std::max(shape.halfSegment, 0.0f);
    shape.axis = std::clamp(shape.axis, 0, 2);
    if (s.btShape && shape == s.shape) return;
    s.shape = shape;
    s.btShape = BuildShape(shape);
    s.btShape->setUserPointer(&s);
    if (s.object) s.object->setCollisionShape(s.btShape.get());
}

BodySlot* WorldImpl::FindBodyAbove(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()))
                if (body->_slot && body->_slot->inWorld) return body->_slot.get();
    return nullptr;
}

btTransform WorldImpl::LocalInOwner(const ColliderSlot& s) const {
    const Transform& owner = s.owner->body->transform();
    const Transform& t = s.collider->transform();
    const Quaternion inverse = glm::inverse(owner.rotation());
    const Vector3 position = t.TransformPoint(s.collider->center());
    return btTransform(ToBt(glm::normalize(inverse * t.rotation())), ToBt(inverse * (position - owner.position())));
}

GameObject* WorldImpl::BodyObjectOf(const ColliderSlot& s) const {
    return s.owner ? &s.owner->body->gameObject() : nullptr;
}

void WorldImpl::Attach(ColliderSlot& s, BodySlot* owner) {
    EnsureShape(s);
    s.owner = owner;
    if (!s.object && (!owner || s.trigger)) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserPointer(&s);
        s.object->setUserIndex(kColliderTag);
        s.object->setCollisionShape(s.btShape.get());
        s.object->setFriction(kFriction);
        s.object->setRestitution(0.0f);
    }
    const int response = s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (!owner) {
        const Transform& t = s.collider->transform();
        s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
        s.object->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(s.collider->center()))));
        _world.addCollisionObject(s.object.get(), kAllFilter, kAllFilter);
        s.object->forceActivationState(ISLAND_SLEEPING);
        s.objectInWorld = true;
        // Something new under a sleeping body must hold it up or push it away.
        const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
        WakeBodiesIn(proxy->m_aabbMin, proxy->m_aabbMax);
        return;
    }
    s.local = LocalInOwner(s);
    if (s.trigger) {
        s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | response);
        s.object->setWorldTransform(ObjectFrame(*owner) * s.local);
        _world.addCollisionObject(s.object.get(), kAllFilter, kAllFilter);
        s.objectInWorld = true;
        owner->triggers.push_back(&s);
        WakeBody(*owner);  // so that the new volume looks around in the next step
        return;
    }
    s.childIndex = static_cast<int>(owner->children.size());
    owner->children.push_back(&s);
    owner->compound->addChildShape(owner->offset.inverse() * s.local, s.btShape.get());
    MarkDirty(*owner);
    WakeBody(*owner);
}

void WorldImpl::Detach(ColliderSlot& s) {
    BodySlot* owner = s.owner;
    if (s.objectInWorld) {
        if (!owner) {
            const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
            const btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
            _world.removeCollisionObject(s.object.get());
            WakeBodiesIn(min, max);  // what rested on it falls
        } else {
            _world.removeCollisionObject(s.object.get());
        }
        s.objectInWorld = false;
    }
    if (owner) {
        if (s.childIndex < 0) {
            auto& list = owner->triggers;
            list.erase(std::remove(list.begin(), list.end(), &s), list.end());
        } else {
            // A body simulated with this collider's own shape goes back to its compound at once.
            if (owner->rigid->getCollisionShape() == s.btShape.get()) SetBodyShape(*owner, owner->compound.get());
            // Bullet removes a compound child by moving the last one into its place; mirror that.
            const auto i = static_cast<size_t>(s.childIndex);
            owner->compound->removeChildShapeByIndex(s.childIndex);
            owner->children[i] = owner->children.back();
            owner->children.pop_back();
            if (i < owner->children.size()) owner->children[i]->childIndex = static_cast<int>(i);
            MarkDirty(*owner);
            WakeBody(*owner);
        }
    }
    s.owner = nullptr;
    s.childIndex = -1;
}

// --- bodies ------------------------------------------------------------------------------------------

BodySlot& WorldImpl::SlotOf(Rigidbody& body) {
    if (!body._slot) {
        auto slot = std::make_unique<BodySlot>(body, *this);
        slot->compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, slot->compound.get(), btVector3(1, 1, 1));
        slot->rigid = std::make_unique<btRigidBody>(info);
        slot->rigid->setUserPointer(slot.get());
        slot->rigid->setUserIndex(kBodyTag);
        body._slot = std::move(slot);
    }
    return *body._slot;
}

void WorldImpl::IgnoreCollision(BodySlot& a, BodySlot& b, bool ignore) {
    if (&a == &b || a.Ignores(&b) == ignore) return;
    if (ignore) {
        a.ignored.push_back(&b);
        b.ignored.push_back(&a);
    } else {
        std::erase(a.ignored, &b);
        std::erase(b.ignored, &a);
    }
    if (!a.inWorld || !b.inWorld) return;
    // The broadphase keeps the pairs it has already let through; adding the body anew filters them
    // again (the same way a kinematic switch does), keeping its motion.
    const btVector3 velocity = a.rigid->getLinearVelocity();
    const btVector3 spin = a.rigid->getAngularVelocity();
    RemoveRigid(a);
    AddRigid(a);
    if (!a.kinematic) {
        a.rigid->setLinearVelocity(velocity);
        a.rigid->setAngularVelocity(spin);
    }
}

void WorldImpl::AddBody(Rigidbody& body) {
    BodySlot& b = SlotOf(body);
    if (b.inWorld) return;
    b.kinematic = body._isKinematic;
    b.offset.setIdentity();
    b.hasTargetPosition = b.hasTargetRotation = b.writeTarget = false;
    const Transform& t = body.transform();
    const btTransform frame(ToBt(t.rotation()), ToBt(t.position()));
    b.rigid->setWorldTransform(frame);
    b.rigid->setInterpolationWorldTransform(frame);
    b.syncedVersion = t.version();
    b.layerBits = 1u << body.gameObject().layer();
    ApplyBodySettings(b);
    b.inWorld = true;
    b.listIndex = _bodies.size();
    _bodies.push_back(&b);
    AddRigid(b);
    if (b.kinematic) {
        b.rigid->setLinearVelocity(btVector3(0, 0, 0));
        b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.rigid->setLinearVelocity(ToBt(body._velocity));
        b.rigid->setAngularVelocity(ToBt(body._angularVelocity * math::kDeg2Rad));
    }
    // Colliders already in the world below this object now ride on it.
    auto& below = _colliderScratch;
    below.clear();
    body.gameObject().GetComponentsInChildren(below);
    for (Collider* c : below) {
        ColliderSlot* s = c->_slot.get();
        if (!s || !s->inWorld) continue;
        BodySlot* owner = FindBodyAbove(*c);
        if (owner == s->owner) continue;
        Detach(*s);
        Attach(*s, owner);
    }
    below.clear();
    MarkDirty(b);
}

void WorldImpl::RemoveBody(BodySlot& b) {
    if (!b.inWorld) return;
    // What it was doing when it left is what it reports while out and comes back with.
    if (!b.kinematic) {
        b.body->_velocity = FromBt(b.rigid->getLinearVelocity());
        b.body->_angularVelocity = FromBt(b.rigid->getAngularVelocity()) * math::kRad2Deg;
    }
    RemoveRigid(b);
    b.inWorld = false;
    SwapRemove(_bodies, b);
    _dirtyBodies.erase(std::remove(_dirtyBodies.begin(), _dirtyBodies.end(), &b), _dirtyBodies.end());
    b.dirty = false;
    b.hasTargetPosition = b.hasTargetRotation = b.writeTarget = false;
    ScratchStack<ColliderSlot*>::Lease riders(_slotScratch);
    riders->insert(riders->end(), b.children.begin(), b.children.end());
    riders->insert(riders->end(), b.triggers.begin(), b.triggers.end());
    for (ColliderSlot* s : *riders) {
        if (!s->inWorld || s->owner != &b) continue;  // callbacks below may have moved it already
        const Collider& c = *s->collider;
        if (!c.gameObject().activeInHierarchy() || !c.enabled()) {
            RemoveCollider(*s);  // leaving with its object; its own OnDisable finds it gone
        } else {
            Detach(*s);
            Attach(*s, FindBodyAbove(c));
            s->syncedVersion = c.transform().version();
        }
    }
    b.offset.setIdentity();
}

void WorldImpl::AddRigid(BodySlot& b) {
    btRigidBody& rigid = *b.rigid;
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    RebuildBody(b);
    _world.addRigidBody(&rigid, kAllFilter, kAllFilter);
    if (b.kinematic) {
        ActivateKinematic(b);
    } else {
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
    }
}

void WorldImpl::RemoveRigid(BodySlot& b) { _world.removeRigidBody(b.rigid.get()); }

void WorldImpl::ApplyBodySettings(BodySlot& b) {
    const Rigidbody& body = *b.body;
    btRigidBody& rigid = *b.rigid;
    rigid.setDamping(Damping(body._drag, _lastStep), Damping(body._angularDrag, _lastStep));
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(body._useGravity ? ToBt(_gravity) : btVector3(0, 0, 0));
    rigid.setAngularFactor(body._freezeRotation ? 0.0f : 1.0f);
    rigid.setFriction(kFriction);
    rigid.setRestitution(0.0f);
    rigid.setSleepingThresholds(kLinearSleepSpeed, kAngularSleepSpeed);
}

void WorldImpl::SetKinematic(BodySlot& b, bool kinematic) {
    if (b.kinematic == kinematic) return;
    if (!b.inWorld) {
        b.kinematic = kinematic;
        return;
    }
    RemoveRigid(b);
    b.kinematic = kinematic;
    b.hasTargetPosition = b.hasTargetRotation = false;
    b.rigid->setLinearVelocity(btVector3(0, 0, 0));
    b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    b.rigid->clearForces();
    AddRigid(b);  // added anew, its pairs are filtered for what it is now
}

void WorldImpl::MarkDirty(BodySlot& b) {
    // A body out of the world is rebuilt when it comes back; the list must never outlive a body.
    if (b.dirty || !b.inWorld) return;
    b.dirty = true;
    _dirtyBodies.push_back(&b);
}

void WorldImpl::FlushDirty() {
    for (size_t i = 0; i < _dirtyBodies.size(); ++i)
        if (_dirtyBodies[i]->dirty) RebuildBody(*_dirtyBodies[i]);
    _dirtyBodies.clear();
}

void WorldImpl::FlushBody(BodySlot& b) {
    if (b.dirty) RebuildBody(b);
}

void WorldImpl::CatchUpBody(BodySlot& b) {
    FlushBody(b);
    if (b.inWorld && b.body->transform().version() != b.syncedVersion) TeleportBody(b);
}

btTransform WorldImpl::ObjectFrame(const BodySlot& b) const {
    return b.rigid->getWorldTransform() * b.offset.inverse();
}

// Shape changes need fresh pairs: the cached contact algorithms were chosen for the old shape.
void WorldImpl::SetBodyShape(BodySlot& b, btCollisionShape* shape) {
    if (b.rigid->getCollisionShape() == shape) return;
    const bool added = b.rigid->getBroadphaseHandle() != nullptr;
    const int state = b.rigid->getActivationState();
    if (added) _world.removeRigidBody(b.rigid.get());
    b.rigid->setCollisionShape(shape);
    if (added) {
        _world.addRigidBody(b.rigid.get(), kAllFilter, kAllFilter);
        b.rigid->forceActivationState(state);
    }
}

Frame WorldImpl::BodyFrame(BodySlot& b) {
    FlushBody(b);
    return ToFrame(ObjectFrame(b));
}

void WorldImpl::RebuildBody(BodySlot& b) {
    b.dirty = false;
    btRigidBody& rigid = *b.rigid;
    const btTransform frame = ObjectFrame(b);
    const btTransform interpolationFrame = rigid.getInterpolationWorldTransform() * b.offset.inverse();

    // Centre of mass: the colliders' centres weighted by volume.
    btVector3 com(0, 0, 0);
    float volume = 0.0f;
    for (const ColliderSlot* c : b.children) {
        const float v = SolidVolume(c->shape);
        com += c->local.getOrigin() * v;
        volume += v;
    }
    if (volume > 0.0f) com /= volume;
    // One collider: simulate its own shape, placed where it is (cheaper contacts than a compound).
    const bool single = b.children.size() == 1;
    b.offset = single ? b.children.front()->local : Offset(com);
    const btTransform toOffset = b.offset.inverse();
    for (size_t i = 0; i < b.children.size(); ++i)
        b.compound->updateChildTransform(static_cast<int>(i), toOffset * b.children[i]->local, false);
    b.compound->recalculateLocalAabb();
    SetBodyShape(b, single ? b.children.front()->btShape.get() : static_cast<btCollisionShape*>(b.compound.get()));
    rigid.setWorldTransform(frame * b.offset);
    rigid.setInterpolationWorldTransform(interpolationFrame * b.offset);

    if (b.kinematic) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        // Each part's own moments turned into the body frame, moved to the centre of mass.
        const float mass = b.body->_mass;
        btVector3 inertia(0, 0, 0);
        float thinnest = 0.0f;
        for (const ColliderSlot* c : b.children) {
            const float share =
                volume > 0.0f ? mass * SolidVolume(c->shape) / volume : mass / static_cast<float>(b.children.size());
            const Vector3 own = SolidInertia(c->shape, share);
            // In the simulated frame: the collider's own axes for a single one, else the object's.
            const btTransform placed = toOffset * c->local;
            const btMatrix3x3& r = placed.getBasis();
            const btVector3 d = placed.getOrigin();
            for (int k = 0; k < 3; ++k) {
                float moment = 0.0f;
                for (int j = 0; j < 3; ++j) moment += r[k][j] * r[k][j] * own[j];
                inertia[k] += moment + share * (d.length2() - d[k] * d[k]);
            }
            const float extent = SolidMinExtent(c->shape);
            thinnest = thinnest == 0.0f ? extent : std::min(thinnest, extent);
        }
        if (b.children.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of radius 0.5
        inertia.setMax(btVector3(1, 1, 1) * (1e-6f * mass));
        rigid.setMassProps(mass, inertia);
        // Fast small things (shells, splinters) are swept so they cannot pass through a wall in a step.
        rigid.setCcdMotionThreshold(0.5f * thinnest);
        rigid.setCcdSweptSphereRadius(0.5f * thinnest);
    }
    rigid.updateInertiaTensor();
    RefreshLayerBits(b);
    UpdateAabb(rigid);
}

void WorldImpl::RefreshLayerBits(BodySlot& b) {
    uint32_t bits = 0;
    for (const ColliderSlot* c : b.children) bits |= 1u << c->layer;
    if (!bits) bits = 1u << b.body->gameObject().layer();
    if (bits == b.layerBits) return;
    b.layerBits = bits;
    if (b.inWorld) Refilter(*b.rigid);
}

// Pairs are filtered when they form; a changed layer or matrix forms them anew.
void WorldImpl::Refilter(btCollisionObject& object) {
    const int state = object.getActivationState();
    if (auto* rigid = btRigidBody::upcast(&object)) {
        _world.removeRigidBody(rigid);
        _world.addRigidBody(rigid, kAllFilter, kAllFilter);
        object.forceActivationState(state);
        WakeBody(*static_cast<BodySlot*>(rigid->getUserPointer()));
    } else {
        _world.removeCollisionObject(&object);
        _world.addCollisionObject(&object, kAllFilter, kAllFilter);
        object.forceActivationState(state);
        // What rested on it may now fall through, what lies in it may now be noticed.
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        WakeBodiesIn(proxy->m_aabbMin, proxy->m_aabbMax);
    }
}

void WorldImpl::ActivateKinematic(BodySlot& b) {
    b.rigid->forceActivationState(ACTIVE_TAG);
    b.movedThisStep = true;
    SetTriggersActive(b, true);
}

// Awake for at least the next step: contacts are only looked for around something awake.
void WorldImpl::WakeBody(BodySlot& b) {
    if (b.kinematic) {
        ActivateKinematic(b);
    } else {
        b.rigid->activate(true);
        SetTriggersActive(b, true);
    }
}

void WorldImpl::PlaceTriggers(BodySlot& b, const btTransform& bodyFrame) {
    for (ColliderSlot* t : b.triggers) {
        t->object->setWorldTransform(bodyFrame * t->local);
        UpdateAabb(*t->object);
    }
}

void WorldImpl::SetTriggersActive(BodySlot& b, bool active) {
    for (ColliderSlot* t : b.triggers) t->object->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
}

void WorldImpl::TeleportBody(BodySlot& b) {
    FlushBody(b);
    b.writeTarget = false;  // put somewhere by code: a move asked for earlier must not undo it
    const Transform& t = b.body->transform();
    const btTransform frame(ToBt(t.rotation()), ToBt(t.position()));
    b.syncedVersion = t.version();
    const btTransform pose = frame * b.offset;
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);  // a jump, not a motion: no velocity from it
    b.rigid->updateInertiaTensor();
    if (b.kinematic) ActivateKinematic(b);
    else b.rigid->activate(true);
    PlaceTriggers(b, frame);
    UpdateAabb(*b.rigid);
}

void WorldImpl::ApplyTarget(BodySlot& b) {
    const btTransform current = ObjectFrame(b);
    const btTransform target(b.hasTargetRotation ? ToBt(b.targetRotation) : current.getRotation(),
                             b.hasTargetPosition ? ToBt(b.targetPosition) : current.getOrigin());
    b.hasTargetPosition = b.hasTargetRotation = false;
    // The interpolation pose keeps the start: the step turns the difference into the body's velocity,
    // which is what pushes and carries the dynamic bodies it touches.
    b.rigid->setWorldTransform(target * b.offset);
    b.rigid->updateInertiaTensor();
    b.targetPosition = FromBt(target.getOrigin());
    b.targetRotation = FromBt(target.getRotation());
    b.writeTarget = true;
    ActivateKinematic(b);
    PlaceTriggers(b, target);
    UpdateAabb(*b.rigid);
}

void WorldImpl::MoveStatic(ColliderSlot& s) {
    const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
    btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
    const Transform& t = s.collider->transform();
    s.object->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(s.collider->center()))));
    _world.updateSingleAabb(s.object.get());
    min.setMin(proxy->m_aabbMin);
    max.setMax(proxy->m_aabbMax);
    WakeBodiesIn(min, max);
}

void WorldImpl::UpdateAabb(btCollisionObject& object) {
    if (object.getBroadphaseHandle()) _world.updateSingleAabb(&object);
}

void WorldImpl::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    BodyWaker waker;
    waker.world = this;
    _broadphase.aabbTest(min, max, waker);
}

Frame WorldImpl::FrameOf(const ColliderSlot& s) const {
    if (s.owner && s.childIndex >= 0)
        return ToFrame(s.owner->rigid->getWorldTransform() * s.owner->compound->getChildTransform(s.childIndex));
    return ToFrame(s.object->getWorldTransform());
}

Frame WorldImpl::ColliderWorldFrame(ColliderSlot& s) {
    if (s.owner) CatchUpBody(*s.owner);
    return FrameOf(s);
}

// --- the step ----------------------------------------------------------------------------------------

void WorldImpl::SyncTransforms() {
    FlushDirty();
    if (_refilterAll) {
        _refilterAll = false;
        for (ColliderSlot* c : _colliders)
            if (c->objectInWorld) Refilter(*c->object);
        for (BodySlot* b : _bodies) Refilter(*b->rigid);
    }
    for (size_t i = 0; i < _colliders.size(); ++i) {
        ColliderSlot& s = *_colliders[i];
        const GameObject& go = s.collider->gameObject();
        const Transform& t = go.transform();
        if (go.layer() != s.layer) {
            s.layer = go.layer();
            if (s.objectInWorld) Refilter(*s.object);
            else if (s.owner) RefreshLayerBits(*s.owner);
            // The body it rides on finds its contacts again, even if it was asleep.
            if (s.owner) WakeBody(*s.owner);
        }
        if (t.version() == s.syncedVersion) continue;
        const uintptr_t ancestry = Ancestry(t);
        if (ancestry != s.ancestry) {
            s.ancestry = ancestry;
            BodySlot* owner = FindBodyAbove(*s.collider);
            if (owner != s.owner) {
                Detach(s);
                Attach(s, owner);
                s.syncedVersion = t.version();
                continue;
            }
        }
        if (t.lossyScale() != s.scale) {
            ReshapeCollider(s);
            continue;
        }
        if (!s.owner) {
            MoveStatic(s);
        } else if (&s.owner->body->transform() != &t) {
            // A part moved within its body.
            const btTransform local = LocalInOwner(s);
            if (!SamePlacement(local, s.local)) {
                s.local = local;
                if (s.trigger) {
                    s.object->setWorldTransform(ObjectFrame(*s.owner) * local);
                    UpdateAabb(*s.object);
                } else {
                    MarkDirty(*s.owner);
                }
                // A body whose part moved is woken, to fall or to find what the part now touches.
                WakeBody(*s.owner);
            }
        }
        s.syncedVersion = t.version();
    }
    FlushDirty();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BodySlot& b = *_bodies[i];
        if (b.body->transform().version() != b.syncedVersion) TeleportBody(b);
        if (b.kinematic && (b.hasTargetPosition || b.hasTargetRotation)) ApplyTarget(b);
    }
}

void WorldImpl::Step(float dt) {
    if (dt != _lastStep && dt > 0.0f) {
        _lastStep = dt;
        for (BodySlot* b : _bodies) ApplyBodySettings(*b);
    }
    SyncTransforms();
    for (BodySlot* b : _bodies) {
        b->activeAtStepStart = b->rigid->isActive();
        if (!b->kinematic) b->stepStartVelocity = b->rigid->getLinearVelocity();
    }
    _world.stepSimulation(dt, 0, dt);
    WriteBack();
    _world.updateAabbs();  // queries until the next step see where things are now
    CollectPairs();
    DeliverEvents();
}

void WorldImpl::SyncOwnColliders(BodySlot& b, uint32_t version) {
    const Transform* t = &b.body->transform();
    for (ColliderSlot* c : b.children)
        if (&c->collider->transform() == t) c->syncedVersion = version;
    for (ColliderSlot* c : b.triggers)
        if (&c->collider->transform() == t) c->syncedVersion = version;
}

void WorldImpl::WriteDynamic(BodySlot& b) {
    Transform& t = b.body->transform();
    const btTransform frame = ObjectFrame(b);
    t.SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()));
    // Read it back at once: a transform left dirty would not notice its parent moving.
    (void)t.localToWorldMatrix();
    b.syncedVersion = t.version();
    SyncOwnColliders(b, b.syncedVersion);
    PlaceTriggers(b, frame);
}

void WorldImpl::WriteBack() {
    bool wroteDynamic = false;
    for (BodySlot* b : _bodies) {
        Transform& t = b->body->transform();
        if (!b->kinematic) {
            const bool active = b->rigid->isActive();
            if (!b->activeAtStepStart && !active) continue;
            WriteDynamic(*b);
            SetTriggersActive(*b, active);
            wroteDynamic = true;
            continue;
        }
        if (b->writeTarget) {
            b->writeTarget = false;
            t.SetPositionAndRotation(b->targetPosition, b->targetRotation);
            (void)t.localToWorldMatrix();
            b->syncedVersion = t.version();
            SyncOwnColliders(*b, b->syncedVersion);
        }
        // A kinematic body that did not move this step has just had its velocity set to zero by
        // the step; it sleeps until moved again, so that what rests beside it may sleep too.
        if (b->movedThisStep) {
            b->movedThisStep = false;
        } else if (b->rigid->getActivationState() != ISLAND_SLEEPING) {
            b->rigid->forceActivationState(ISLAND_SLEEPING);
            SetTriggersActive(*b, false);
        }
    }
    if (!wroteDynamic) return;
    // A free body inside another (a vest's plate on a falling soldier) that was written before the
    // body above it has just been carried along by that later write: it is written again, so that
    // the order bodies joined the world in never matters. Each round settles one more level.
    constexpr int kMaxNesting = 8;
    for (int round = 0; round < kMaxNesting; ++round) {
        bool moved = false;
        for (BodySlot* b : _bodies) {
            if (b->kinematic || b->body->transform().version() == b->syncedVersion) continue;
            if (!b->activeAtStepStart && !b->rigid->isActive()) continue;
            WriteDynamic(*b);
            moved = true;
        }
        if (!moved) break;
    }
}

}  // namespace rb::physics_detail
