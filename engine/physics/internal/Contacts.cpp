// Contacts after each step: which collider pairs touch now, compared with the step before, become
// trigger enter/exit and collision enter callbacks on the components of both objects.
#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace rb::physics_detail {

namespace {
// Points closer than this count as touching: resting contacts hover around zero distance.
constexpr float kContactOffset = 0.01f;
}  // namespace

// A collider without a body counts as still. A kinematic body reports its present velocity, while
// a dynamic one reports what was stored at the start of the step, since the solver has already
// altered the live value.
Vector3 WorldImpl::VelocityOf(const ColliderSlot& s) const {
    if (!s.owner) return Vector3(0.0f);
    if (s.owner->kinematic) return FromBt(s.owner->rigid->getLinearVelocity());
    return FromBt(s.owner->stepStartVelocity);  // as they met, before the contact changed it
}

// Rebuilds `_found` from Bullet's manifolds, then compares it with `_touching` to fill `_exits`
// and `_enters`. No callback runs here; DeliverEvents works from the finished lists.
void WorldImpl::CollectPairs() {
    _found.clear();
    uint32_t seq = 0;
    const int manifolds = _dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() >= kContactOffset) continue;
            ColliderSlot* c0 = ResolveCollider(o0, p.m_index0);
            ColliderSlot* c1 = ResolveCollider(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The lower id always becomes `a`, so a pair has the same key whichever body Bullet
            // lists first. Ids 7 and 3 give a = 3, b = 7 and a key with 3 in the upper half and 7
            // in the lower.
            const bool swapped = c0->id > c1->id;
            PairRecord r;
            r.a = swapped ? c1 : c0;
            r.b = swapped ? c0 : c1;
            r.idA = r.a->id;
            r.idB = r.b->id;
            r.key = (static_cast<uint64_t>(r.idA) << 32) | r.idB;
            // std::sort is not stable, so the order of discovery is kept as a tie-break between
            // points of the same pair.
            r.seq = seq++;
            r.trigger = r.a->trigger || r.b->trigger;
            const Vector3 onBody0 = FromBt(p.getPositionWorldOnA());
            const Vector3 onBody1 = FromBt(p.getPositionWorldOnB());
            // Bullet's normal points from its second body towards its first. Negating it on a swap
            // keeps the rule that `normal` points from b towards a, which DeliverCollision relies
            // on.
            const Vector3 towardsBody0 = FromBt(p.m_normalWorldOnB);
            r.pointOnA = swapped ? onBody1 : onBody0;
            r.pointOnB = swapped ? onBody0 : onBody1;
            r.normal = swapped ? -towardsBody0 : towardsBody0;
            r.velocityA = VelocityOf(*r.a);
            r.velocityB = VelocityOf(*r.b);
            _found.push_back(r);
        }
    }
    // One record per pair, the first contact found.
    std::sort(_found.begin(), _found.end(),
              [](const PairRecord& x, const PairRecord& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });
    _found.erase(std::unique(_found.begin(), _found.end(),
                             [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
                 _found.end());

    _exits.clear();
    _enters.clear();
    // Both lists are sorted by key, so one merge pass finds the differences. With keys {3, 5}
    // before and {5, 8} now, 3 has ended, 5 goes on and 8 is new.
    size_t i = 0, j = 0;
    while (i < _touching.size() || j < _found.size()) {
        if (j == _found.size() || (i < _touching.size() && _touching[i].key < _found[j].key)) {
            // Only triggers have an exit callback, and it is owed only if the enter was announced.
            if (_touching[i].trigger && _touching[i].announced) _exits.push_back(_touching[i]);
            ++i;
        } else if (i == _touching.size() || _found[j].key < _touching[i].key) {
            _found[j].announced = false;
            _enters.push_back(_found[j]);
            ++j;
        } else {
            // Carrying the flag over keeps a lasting contact from looking unannounced, which would
            // cost a trigger its exit later on.
            _found[j].announced = _touching[i].announced;
            ++i;
            ++j;
        }
    }
    // `_touching` is now sorted by key, with one record per pair; the binary search in
    // DeliverEvents needs that order.
    _touching.swap(_found);
}

// Exits go out before enters. Records are copied out of the lists before any callback runs, and
// both colliders are checked for life again, because an earlier callback may have destroyed one.
void WorldImpl::DeliverEvents() {
    for (size_t i = 0; i < _exits.size(); ++i) {
        const PairRecord r = _exits[i];
        if (!r.a->collider->IsAlive() || !r.b->collider->IsAlive()) continue;
        DeliverTrigger(false, *r.a->collider, BodyObjectOf(*r.a), *r.b->collider, BodyObjectOf(*r.b));
    }
    for (size_t i = 0; i < _enters.size(); ++i) {
        const PairRecord r = _enters[i];
        // Still touching as far as the world knows: a callback before this one may have removed
        // one of the two (and told the other it left), or re-added it as someone new.
        auto it = std::lower_bound(_touching.begin(), _touching.end(), r.key,
                                   [](const PairRecord& x, uint64_t key) { return x.key < key; });
        if (it == _touching.end() || it->key != r.key || it->announced) continue;
        // Set before the callbacks run: if one of them removes a collider of this pair, PurgePairs
        // sees the flag and sends the matching trigger exit.
        it->announced = true;
        if (!r.a->collider->IsAlive() || !r.b->collider->IsAlive()) continue;
        if (r.trigger) DeliverTrigger(true, *r.a->collider, BodyObjectOf(*r.a), *r.b->collider, BodyObjectOf(*r.b));
        else DeliverCollision(r);
    }
}

// A collider leaving the world ends its trigger contacts now, while it still exists to be named.
void WorldImpl::PurgePairs(ColliderSlot& s, GameObject* ownerObject) {
    // The ended pairs are set aside first and told later, because callbacks may come back into
    // this world and change `_touching` while it is being walked.
    ScratchStack<PairRecord>::Lease ended(_pairScratch);
    size_t kept = 0;
    for (size_t i = 0; i < _touching.size(); ++i) {
        const PairRecord& r = _touching[i];
        if (r.a == &s || r.b == &s) {
            if (r.trigger && r.announced) ended->push_back(r);
        } else {
            // Compacts in place without reordering, so `_touching` stays sorted by key even when
            // this runs in the middle of DeliverEvents.
            _touching[kept++] = r;
        }
    }
    _touching.resize(kept);
    // By now the pairs are gone from `_touching`, so a callback that removes the other collider as
    // well cannot report the same exit twice.
    for (const PairRecord& r : *ended) {
        ColliderSlot& other = r.a == &s ? *r.b : *r.a;
        if (!s.collider->IsAlive() || !other.collider->IsAlive()) continue;
        DeliverTrigger(false, *s.collider, ownerObject, *other.collider, BodyObjectOf(other));
    }
}

// Each side is told about the opposite collider: a's receivers get b, then b's receivers get a.
// The body objects come in as arguments because PurgePairs is handed the one for the leaving
// collider by its caller.
void WorldImpl::DeliverTrigger(bool enter, Collider& a, GameObject* aBody, Collider& b, GameObject* bBody) {
    auto tell = [enter](Collider& other) {
        return [enter, o = &other](Component& c) {
            if (enter) c.OnTriggerEnter(*o);
            else c.OnTriggerExit(*o);
        };
    };
    ForEachReceiver(a.gameObject(), aBody, a, b, tell(b));
    ForEachReceiver(b.gameObject(), bBody, b, a, tell(a));
}

// Builds two mirrored views of one contact. If a falls at (0, -5, 0) onto a resting b, a is told
// relative velocity (0, -5, 0) and a normal pointing up towards itself; b gets both negated. Each
// side's point lies on the other collider's surface.
void WorldImpl::DeliverCollision(const PairRecord& r) {
    Collider& a = *r.a->collider;
    Collider& b = *r.b->collider;
    auto bodyOf = [](const ColliderSlot& s) { return s.owner ? s.owner->body : nullptr; };
    Collision forA;
    forA.collider = &b;
    forA.rigidbody = bodyOf(*r.b);
    forA.thisCollider = &a;
    forA.point = r.pointOnB;
    forA.normal = r.normal;
    forA.relativeVelocity = r.velocityA - r.velocityB;
    Collision forB;
    forB.collider = &a;
    forB.rigidbody = bodyOf(*r.a);
    forB.thisCollider = &b;
    forB.point = r.pointOnA;
    forB.normal = -r.normal;
    forB.relativeVelocity = r.velocityB - r.velocityA;
    ForEachReceiver(a.gameObject(), BodyObjectOf(*r.a), a, b, [&](Component& c) { c.OnCollisionEnter(forA); });
    ForEachReceiver(b.gameObject(), BodyObjectOf(*r.b), b, a, [&](Component& c) { c.OnCollisionEnter(forB); });
}

// The collider's own object hears of it, and so does its body's object when that is another one.
template <class Call>
void WorldImpl::ForEachReceiver(GameObject& object, GameObject* bodyObject, const Collider& self, const Collider& other,
                                Call call) {
    CallComponents(object, self, other, call);
    if (bodyObject && bodyObject != &object) CallComponents(*bodyObject, self, other, call);
}

template <class Call>
void WorldImpl::CallComponents(GameObject& object, const Collider& self, const Collider& other, Call call) {
    // Nothing is delivered while the scene is being torn down, or to an object that is dead or
    // inactive.
    if (_scene.tearingDown() || !object.IsAlive() || !object.activeInHierarchy()) return;
    // A snapshot: callbacks may add, remove, disable or destroy components and objects.
    ScratchStack<Component*>::Lease receivers(_componentScratch);
    const auto& components = object.components();
    for (size_t i = 1; i < components.size(); ++i) receivers->push_back(components[i].get());
    for (Component* c : *receivers) {
        // Checked before each call, since the previous callback may have ended the contact's
        // meaning for everyone left. A dead component is merely skipped. The snapshot holds plain
        // pointers, so a destroyed component's memory has to outlast this loop.
        if (!self.IsAlive() || !other.IsAlive() || !object.IsAlive() || !object.activeInHierarchy()) return;
        if (c->IsAlive()) call(*c);
    }
}

}  // namespace rb::physics_detail
