// Ray casts, sphere overlaps and debug lines: Bullet's broadphase finds the candidates, the exact
// tests run on the collider solids themselves. Nothing here allocates once the scratch has grown.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace rb::physics_detail {

namespace {

// Gives even an infinite maxDistance a finite limit, which the capsule test needs in order to
// recognise a miss.
constexpr float kMaxRayLength = 100000.0f;

// Calls `test(slot, pose)` for every collider behind a broadphase entry.
template <class Test>
void ForEachCollider(const btBroadphaseProxy* proxy, Test&& test) {
    // The user index tells what the user pointer refers to: a lone collider's slot or a body's
    // slot. Objects with another tag are passed over.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object) return;
    if (object->getUserIndex() == kColliderTag) {
        test(*static_cast<const ColliderSlot*>(object->getUserPointer()), object->getWorldTransform());
    } else if (object->getUserIndex() == kBodyTag) {
        const auto* body = static_cast<const BodySlot*>(object->getUserPointer());
        const btTransform& pose = body->rigid->getWorldTransform();
        // `children` and the compound's child shapes must stay in the same order, since one index
        // serves both. A child's transform is relative to the body, so the body's pose is applied
        // on top.
        for (size_t i = 0; i < body->children.size(); ++i)
            test(*body->children[i], pose * body->compound->getChildTransform(static_cast<int>(i)));
    }
}

bool Wanted(const ColliderSlot& s, LayerMask mask, QueryTriggers triggers) {
    if (s.trigger && triggers == QueryTriggers::Ignore) return false;
    return mask.Contains(s.collider->gameObject().layer());
}

// Nearest-first walk of a broadphase tree along a ray: children are visited in the order the ray
// enters them, and a box the ray enters beyond the nearest hit so far is skipped with all it holds.
struct RayQuery {
    // `inverse` holds one over each direction component. `nearest` starts as the ray's length and
    // shrinks with each closer hit, so it is both the search limit and, once `hit` is set, the
    // answer.
    Vector3 origin{0.0f}, direction{0.0f}, inverse{0.0f};
    float nearest = 0.0f;
    LayerMask mask;
    QueryTriggers triggers = QueryTriggers::Ignore;
    const ColliderSlot* hit = nullptr;
    Vector3 normal{0.0f};

    // Where the ray enters the box, if it does before `nearest`.
    bool Enters(const btDbvtVolume& box, float& t) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        const float x0 = (lo.x() - origin.x) * inverse.x, x1 = (hi.x() - origin.x) * inverse.x;
        const float y0 = (lo.y() - origin.y) * inverse.y, y1 = (hi.y() - origin.y) * inverse.y;
        const float z0 = (lo.z() - origin.z) * inverse.z, z1 = (hi.z() - origin.z) * inverse.z;
        // The 0 makes a ray that starts inside the box enter at once, since a solid within may
        // still lie ahead. A box wholly behind has a negative `leave` and fails. A box from x = 2
        // to 4, met head-on from 0, gives enter = 2 and leave = 4.
        const float enter = std::max(std::max(std::min(x0, x1), std::min(y0, y1)), std::max(std::min(z0, z1), 0.0f));
        const float leave = std::min(std::min(std::max(x0, x1), std::max(y0, y1)), std::max(z0, z1));
        t = enter;
        return enter <= leave && enter <= nearest;
    }

    void Leaf(const btDbvtNode* node) {
        ForEachCollider(static_cast<const btBroadphaseProxy*>(node->data),
                        [this](const ColliderSlot& s, const btTransform& pose) {
                            if (!Wanted(s, mask, triggers)) return;
                            float distance = 0.0f;
                            Vector3 n(0.0f);
                            // `nearest` goes in as the maximum distance, so farther solids fail
                            // inside the test. The first hit may lie exactly at the limit; after
                            // that only a strictly closer one replaces it, so a tie keeps the
                            // collider found first.
                            if (RaycastSolid(s.shape, ToFrame(pose), origin, direction, nearest, distance, n) &&
                                (!hit || distance < nearest)) {
                                hit = &s;
                                nearest = distance;
                                normal = n;
                            }
                        });
    }

    // Uses an explicit stack rather than recursion. The vector belongs to the caller and keeps its
    // size between rays; `depth` alone says how much of it is in use.
    void Walk(const btDbvtNode* root, std::vector<std::pair<const btDbvtNode*, float>>& stack) {
        float t = 0.0f;
        if (!root || !Enters(root->volume, t)) return;
        size_t depth = 0;
        auto push = [&](const btDbvtNode* node, float enter) {
            if (depth == stack.size()) stack.resize(stack.size() * 2 + 64);  // only for a deep tree, once
            stack[depth++] = {node, enter};
        };
        push(root, t);
        while (depth > 0) {
            // Copied out, because a later push may overwrite this entry or move the vector's
            // storage.
            const auto [node, enter] = stack[--depth];
            // A hit found since this node was pushed may have brought `nearest` in front of it.
            if (enter > nearest) continue;
            if (node->isleaf()) {
                Leaf(node);
                continue;
            }
            float t0 = 0.0f, t1 = 0.0f;
            const bool in0 = Enters(node->childs[0]->volume, t0);
            const bool in1 = Enters(node->childs[1]->volume, t1);
            // The far one goes on the stack first, so the near one is taken next.
            if (in0 && in1) {
                const bool firstIsNear = t0 <= t1;
                push(node->childs[firstIsNear ? 1 : 0], firstIsNear ? t1 : t0);
                push(node->childs[firstIsNear ? 0 : 1], firstIsNear ? t0 : t1);
            } else if (in0) {
                push(node->childs[0], t0);
            } else if (in1) {
                push(node->childs[1], t1);
            }
        }
    }
};

// Bullet calls `process` for each proxy whose box overlaps the query's box; the exact distance
// then decides. That distance is 0 when the centre lies inside the solid.
template <class Hit>
struct SphereQuery final : btBroadphaseAabbCallback {
    Vector3 center{0.0f};
    float radius = 0.0f;
    LayerMask mask;
    QueryTriggers triggers = QueryTriggers::Ignore;
    std::vector<Hit>* hits = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachCollider(proxy, [this](const ColliderSlot& s, const btTransform& pose) {
            if (!Wanted(s, mask, triggers)) return;
            const float distance = glm::length(ClosestPointOnSolid(s.shape, ToFrame(pose), center) - center);
            if (distance <= radius) hits->push_back(Hit{distance, s.id, s.collider});
        });
        return true;
    }
};

}  // namespace

// Walks both trees with one RayQuery and fills `hit` only on success, leaving it untouched on a
// miss.
bool WorldImpl::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                        LayerMask mask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero lengths and negative
    // ranges.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    FlushDirty();
    RayQuery q;
    q.origin = origin;
    // The exact tests expect a unit direction, and it makes distances world units: (0, 0, 2)
    // reaches no farther than (0, 0, 1).
    q.direction = direction / length;
    q.nearest = std::min(maxDistance, kMaxRayLength);
    q.mask = mask;
    q.triggers = triggers;
    // A large finite number stands in for infinity: with the origin exactly on a box plane, zero
    // times infinity would be NaN and spoil the comparisons in Enters.
    for (int i = 0; i < 3; ++i) q.inverse[i] = q.direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / q.direction[i];
    // Moving things and resting things live in the broadphase's two trees.
    q.Walk(_broadphase.m_sets[0].m_root, _rayStack);
    // Starts with the `nearest` left by the first walk, so anything behind that hit is skipped.
    q.Walk(_broadphase.m_sets[1].m_root, _rayStack);
    if (!q.hit) return false;
    hit.collider = q.hit->collider;
    hit.rigidbody = q.hit->owner ? q.hit->owner->body : nullptr;
    hit.distance = q.nearest;
    hit.point = origin + q.direction * q.nearest;
    hit.normal = q.normal;
    return true;
}

// Writes at most `results.size()` colliders, nearest first, and returns how many were written, not
// how many overlap. A radius of 0 is allowed and asks what contains the point.
int WorldImpl::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, LayerMask mask,
                             QueryTriggers triggers) {
    if (results.empty() || !(radius >= 0.0f)) return 0;
    FlushDirty();
    _overlapHits.clear();
    SphereQuery<OverlapHit> q;
    q.center = center;
    q.radius = radius;
    q.mask = mask;
    q.triggers = triggers;
    q.hits = &_overlapHits;
    // The box around the sphere only gathers candidates; those in its corners beyond the radius
    // are dropped in `process`.
    _broadphase.aabbTest(ToBt(center - Vector3(radius)), ToBt(center + Vector3(radius)), q);
    // Equal distances are common, as every solid holding the centre has 0, so the id settles their
    // order independently of how the tree was walked.
    std::sort(_overlapHits.begin(), _overlapHits.end(), [](const OverlapHit& a, const OverlapHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
    });
    // Cut only after sorting: with five hits and room for three, the three nearest are kept.
    const size_t count = std::min(_overlapHits.size(), results.size());
    for (size_t i = 0; i < count; ++i) results[i] = _overlapHits[i].collider;
    return static_cast<int>(count);
}

// Adds to `out` without clearing it, so lines from several sources can be gathered in one list.
void WorldImpl::AppendDebugLines(std::vector<DebugLine>& out) {
    FlushDirty();
    const Color staticColor{0.6f, 0.6f, 0.6f};
    const Color triggerColor{1.0f, 0.85f, 0.1f};
    const Color kinematicColor{0.3f, 0.5f, 1.0f};
    const Color awakeColor{0.2f, 1.0f, 0.3f};
    const Color sleepingColor{0.1f, 0.45f, 0.15f};
    for (const ColliderSlot* s : _colliders) {
        Color color = staticColor;
        // Being a trigger outranks the body's state, so a trigger on a moving body still shows the
        // trigger colour.
        if (s->trigger) color = triggerColor;
        else if (s->owner && s->owner->kinematic) color = kinematicColor;
        else if (s->owner) color = s->owner->rigid->isActive() ? awakeColor : sleepingColor;
        AppendSolidLines(s->shape, FrameOf(*s), color, out);
    }
}

}  // namespace rb::physics_detail
