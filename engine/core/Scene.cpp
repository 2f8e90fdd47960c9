/*
 * Drives objects and components through creation, activation, start, frame phases and destruction,
 * and answers name and tag lookups. RefreshActive, ApplyEnabled and OnComponentAdded call Awake
 * and OnEnable and queue Start; RunPendingStarts delivers it, and CallPhase then reaches started,
 * enabled components. Destroy queues its target, FlushDestroyed works through the queue, and the
 * two Destroy...Now methods run the callbacks but park the memory in dead lists. Walks hold raw
 * pointers across callbacks, so FlushDestroyed must not run inside one. Structural changes set
 * _orderDirty, and the next phase rebuilds the component order.
 */
#include "engine/core/Scene.h"

#include <cassert>

#include "engine/core/Log.h"

namespace rb {

namespace {
Scene* gCurrent = nullptr;
}  // namespace

Scene* Scene::Current() { return gCurrent; }

// _time is declared before _sequences, so it is already built when the scheduler is given it.
Scene::Scene() : _sequences(std::make_unique<SequenceScheduler>(_time)) {
    _previousCurrent = gCurrent;
    gCurrent = this;
}

Scene::~Scene() {
    // From here RefreshActive returns at once, so nothing is woken or enabled by it while the
    // trees are taken down. Each loop below ends because DestroyGameObjectNow removes its object
    // from the list being drained.
    _tearingDown = true;
    // Objects go first: their OnDisable/OnDestroy may still talk to the systems.
    while (!_roots.empty()) DestroyGameObjectNow(*_roots.back());
    while (!_templateRoots.empty()) DestroyGameObjectNow(*_templateRoots.back());
    while (!_objects.empty()) DestroyGameObjectNow(*_objects.back());
    _deadObjects.clear();
    _deadComponents.clear();
    while (!_systems.empty()) _systems.pop_back();
    _systemsByType.clear();
    // The scheduler must outlast the objects, since DestroyGameObjectNow stops their sequences and
    // delayed calls through it.
    _sequences.reset();
    // If a newer scene has become current, it stays so.
    if (gCurrent == this) gCurrent = _previousCurrent;
}

// Keeps _systems in ascending priority, with equals in order of arrival: adding a 10 to 0, 10, 20
// puts it third, after the existing 10.
void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    SceneSystem* raw = system.get();
    _systemsByType.emplace_back(type, raw);
    auto it = std::upper_bound(_systems.begin(), _systems.end(), raw->Priority(),
                               [](int p, const std::unique_ptr<SceneSystem>& s) { return p < s->Priority(); });
    _systems.insert(it, std::move(system));
}

// --- objects -----------------------------------------------------------------------------------------

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), false));
    GameObject& go = *owned;
    // Remembers the slot in _objects so that destruction can remove the object without a search.
    go._ownerIndex = _objects.size();
    _objects.push_back(std::move(owned));
    // An object is listed either under its parent or among the roots, and DestroyGameObjectNow
    // relies on that to know where to unlink it.
    if (parent) {
        go._transform->_parent = parent;
        parent->_children.push_back(go._transform);
    } else {
        _roots.push_back(&go);
    }
    _orderDirty = true;
    // Comes after the linking because the active state is worked out from the parent.
    RefreshActive(go);
    return go;
}

// Needs no order rebuild or activation: the phases walk _roots alone, and a parentless template
// works out as inactive.
GameObject& Scene::CreateTemplate(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), true));
    GameObject& go = *owned;
    go._ownerIndex = _objects.size();
    _objects.push_back(std::move(owned));
    _templateRoots.push_back(&go);
    return go;
}

void Scene::MakeTemplate(GameObject& root) {
    if (root._transform->parent()) root._transform->SetParent(nullptr, true);
    // Must run before _isTemplate is set, because RemoveRoot chooses the list by that flag.
    RemoveRoot(root);
    root._isTemplate = true;
    _templateRoots.push_back(&root);
    _orderDirty = true;
    // With the flag set the root now works out as inactive, so a tree that was active gets its
    // OnDisable calls here.
    RefreshActive(root);
}

void Scene::AddRoot(GameObject& object) {
    if (object._isTemplate) {
        _templateRoots.push_back(&object);
        return;
    }
    _roots.push_back(&object);
    _orderDirty = true;
}

void Scene::RemoveRoot(GameObject& object) {
    auto& list = object._isTemplate ? _templateRoots : _roots;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    _orderDirty = true;
}

// Suspending an active tree disables it; lifting the suspension wakes it only if its own switch
// and its parent allow.
void Scene::SuspendActivation(GameObject& root, bool suspended) {
    root._suspended = suspended;
    RefreshActive(root);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root of the tree, even when a child is passed.
    Transform& root = object.transform().root();
    root.gameObject()._dontDestroyOnLoad = true;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    // Only the first slash splits the text: "A/B/C" looks for roots named "A" and hands "B/C" to
    // Transform::Find. Roots may share a name, so a failed match moves on to the next one.
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* root : _roots) {
            if (root->name() != rootName || !root->activeInHierarchy()) continue;
            if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1)))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    // Roots and children are pushed in reverse, so that popping visits them in scene order.
    std::vector<Transform*> stack;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(&(*it)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        // Skips the whole subtree too, as nothing below an inactive object can be active.
        if (!go.activeInHierarchy()) continue;
        if (go.name() == nameOrPath) return &go;
        for (auto c = t->children().rbegin(); c != t->children().rend(); ++c) stack.push_back(*c);
    }
    return nullptr;
}

// --- tags ------------------------------------------------------------------------------------------------

void Scene::IndexTag(GameObject& object) {
    if (object._tag == GameObject::kUntagged) return;
    TagList* list = nullptr;
    for (TagList& l : _tagIndex)
        if (l.tag == object._tag) list = &l;
    if (!list) list = &_tagIndex.emplace_back(TagList{object._tag, {}});
    // The slot lets UnindexTag remove the object without searching the list.
    object._tagSlot = list->objects.size();
    list->objects.push_back(&object);
}

// Removes by moving the last entry into the gap: taking A from [A, B, C] leaves [C, B]. The lists
// are therefore not in scene order, and lookups must compare positions themselves. Call it while
// _tag still holds the tag the object was indexed under.
void Scene::UnindexTag(GameObject& object) {
    if (object._tag == GameObject::kUntagged) return;
    for (TagList& l : _tagIndex) {
        if (l.tag != object._tag) continue;
        auto& objects = l.objects;
        const size_t slot = object._tagSlot;
        // The object is not at its recorded slot, so it is not indexed here and the list is left
        // alone.
        if (slot >= objects.size() || objects[slot] != &object) return;
        objects[slot] = objects.back();
        objects[slot]->_tagSlot = slot;
        objects.pop_back();
        return;
    }
}

const Scene::TagList* Scene::FindTagList(std::string_view tag) const {
    for (const TagList& l : _tagIndex)
        if (l.tag == tag) return &l;
    return nullptr;
}

// Lifts the deeper object to the other's depth, then both together until they share a parent, and
// compares those two siblings. For root/A/X against root/B, X is lifted to A and the answer is
// whether A comes before B.
bool Scene::PrecedesInSceneOrder(const GameObject& a, const GameObject& b) const {
    // An object does not precede itself, as std::sort requires of its comparison.
    if (&a == &b) return false;
    auto depth = [](const Transform* t) {
        int d = 0;
        for (; t->parent(); t = t->parent()) ++d;
        return d;
    };
    const Transform* ta = &a.transform();
    const Transform* tb = &b.transform();
    int da = depth(ta), db = depth(tb);
    // An ancestor comes before everything under it.
    while (da > db) ta = ta->parent(), --da;
    while (db > da) tb = tb->parent(), --db;
    // Meeting here means one object is an ancestor of the other; `a` comes first only if it is the
    // ancestor.
    if (ta == tb) return &a.transform() == ta;
    while (ta->parent() != tb->parent()) ta = ta->parent(), tb = tb->parent();
    // Siblings: their order under the parent, or among the roots.
    if (const Transform* parent = ta->parent()) {
        for (const Transform* child : parent->children()) {
            if (child == ta) return true;
            if (child == tb) return false;
        }
        return false;
    }
    // Template roots are not in this list, so objects under two different template roots compare
    // false both ways.
    for (const GameObject* root : _roots) {
        if (&root->transform() == ta) return true;
        if (&root->transform() == tb) return false;
    }
    return false;
}

GameObject* Scene::FindUntagged(bool firstOnly, std::vector<GameObject*>* out) const {
    // Most objects carry no tag, so it has no list of its own: the scene is walked in order.
    std::vector<Transform*> stack;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(&(*it)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (go.CompareTag(GameObject::kUntagged)) {
            // `out` is not touched in this mode, which is why FindWithTag may pass null.
            if (firstOnly) return &go;
            out->push_back(&go);
        }
        for (auto c = t->children().rbegin(); c != t->children().rend(); ++c) stack.push_back(*c);
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    if (tag == GameObject::kUntagged) return FindUntagged(true, nullptr);
    const TagList* list = FindTagList(tag);
    if (!list) return nullptr;
    // The list is in no useful order, so every active candidate is compared with the earliest
    // found so far.
    GameObject* first = nullptr;
    for (GameObject* o : list->objects)
        if (o->activeInHierarchy() && (!first || PrecedesInSceneOrder(*o, *first))) first = o;
    return first;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // The walk already yields scene order, so this result needs no sort.
    if (tag == GameObject::kUntagged) {
        FindUntagged(false, &out);
        return out;
    }
    if (const TagList* list = FindTagList(tag))
        for (GameObject* o : list->objects)
            if (o->activeInHierarchy()) out.push_back(o);
    std::sort(out.begin(), out.end(),
              [this](const GameObject* a, const GameObject* b) { return PrecedesInSceneOrder(*a, *b); });
    return out;
}

// --- activation and enabling --------------------------------------------------------------------------

std::vector<GameObject*>& Scene::Scratch() {
    // The depth counts buffers in use. A callback that sets off another activation or destruction
    // takes the next buffer and leaves the outer walk's list intact. Each Scratch() needs one
    // ReleaseScratch(), in reverse order of taking.
    if (_scratchDepth == _scratchStack.size()) _scratchStack.emplace_back();
    auto& v = _scratchStack[_scratchDepth++];
    v.clear();
    return v;
}

void Scene::ReleaseScratch() { --_scratchDepth; }

template <class F>
void Scene::ForEachComponent(GameObject& object, F&& call) {
    // Nested walks take a deeper snapshot in the same way. Components added by a callback are not
    // in this one; OnComponentAdded deals with them.
    if (_componentScratchDepth == _componentScratch.size()) _componentScratch.emplace_back();
    auto& snapshot = _componentScratch[_componentScratchDepth++];
    snapshot.clear();
    for (const auto& c : object._components) snapshot.push_back(c.get());
    // Destroyed components are freed only at the end of the frame, so every pointer stays valid.
    for (Component* c : snapshot) {
        // Breaks instead of returning, so that the depth is still lowered below.
        if (!object.IsAlive()) break;
        if (c->IsAlive() && c->_gameObject == &object) call(*c);
    }
    --_componentScratchDepth;
}

// The two flags keep a component from being queued twice, or started again when it is later
// re-enabled.
void Scene::RequestStart(Component& c) {
    if (c._started || c._startQueued) return;
    c._startQueued = true;
    _pendingStarts.push_back(&c);
}

namespace {
bool ParentActive(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    return parent && parent->gameObject().activeInHierarchy();
}
}  // namespace

void Scene::RefreshActive(GameObject& object) {
    GameObject* one = &object;
    RefreshActive(std::span<GameObject* const>(&one, 1));
}

void Scene::ResumeActivation(std::span<GameObject* const> roots) {
    for (GameObject* root : roots) root->_suspended = false;
    RefreshActive(roots);
}

void Scene::RefreshActive(std::span<GameObject* const> objects) {
    if (_tearingDown) return;
    // Collect the objects whose state flips: when activating, children switched off themselves
    // stay off; when deactivating, only those now active. Several trees flip together (a loaded
    // scene's roots): every one is active before the first Awake, so each can find the others.
    auto& list = Scratch();
    // `list` receives the objects that change state, while `ordered` receives the whole subtrees,
    // including children that stay as they are; the callback loops filter those out.
    auto& ordered = Scratch();
    bool should = false;
    for (GameObject* object : objects) {
        const Transform* parent = object->transform().parent();
        // Holds the state the object ought to have, not whether it changes: switched on, not
        // suspended, and under an active parent or, for a root, not a template.
        const bool flip = object->_activeSelf && !object->_suspended &&
                          (parent ? ParentActive(*object) : !object->_isTemplate);
        if (flip == object->_activeInHierarchy) continue;
        assert(list.empty() || flip == should);  // trees flipped together go the same way
        should = flip;
        list.push_back(object);
        // Pre-order for the callbacks.
        CollectSubtree(*object, ordered);
    }
    if (list.empty()) {
        // Both buffers must go back on this path too, or the depth would stay raised.
        ReleaseScratch();
        ReleaseScratch();
        return;
    }
    // The list grows during the loop, so it is walked by index: push_back may move its storage. A
    // child left out of the list keeps its own subtree out as well.
    for (size_t i = 0; i < list.size(); ++i) {
        for (Transform* child : list[i]->transform().children()) {
            GameObject& c = child->gameObject();
            if (should ? (c._activeSelf && !c._suspended) : c._activeInHierarchy) list.push_back(&c);
        }
    }
    for (GameObject* o : list) o->_activeInHierarchy = should;

    if (should) {
        for (GameObject* o : ordered) {
            // An earlier callback may have destroyed or deactivated this object, and children
            // switched off themselves are in `ordered` too.
            if (!o->IsAlive() || !o->_activeInHierarchy) continue;
            ForEachComponent(*o, [&](Component& c) {
                // Awake runs only while the object is active: one that switched it off stops it.
                if (!o->_activeInHierarchy) return;
                if (!c._awoken) {
                    // Set before the call, so that a nested refresh started from Awake cannot run
                    // it a second time.
                    c._awoken = true;
                    c.Awake();
                }
                // Checked afresh because Awake may have destroyed, disabled or already enabled the
                // component.
                if (c.IsAlive() && c._enabled && !c._enableApplied && o->_activeInHierarchy) {
                    c._enableApplied = true;
                    c.OnEnable();
                    RequestStart(c);
                }
            });
        }
    } else {
        for (GameObject* o : ordered) {
            // An OnDisable earlier in the walk may have brought this object back, in which case
            // its components stay enabled.
            if (!o->IsAlive() || o->_activeInHierarchy) continue;
            ForEachComponent(*o, [&](Component& c) {
                if (c._enableApplied) {
                    c._enableApplied = false;
                    c.OnDisable();
                }
            });
        }
        // Leaving the active hierarchy ends the sequences hosted there (delayed calls go on).
        _sequences->StopAllWhere([](const Component* host) { return !host->gameObject()._activeInHierarchy; });
    }
    ReleaseScratch();
    ReleaseScratch();
}

// Appends parents before their children, the order in which callbacks are delivered.
void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

void Scene::ApplyEnabled(Component& c, bool enabled) {
    if (c._enabled == enabled) return;
    c._enabled = enabled;
    // On an inactive object only the wish is recorded; RefreshActive acts on it once the object
    // becomes active.
    if (!c._gameObject->_activeInHierarchy) return;
    if (enabled) {
        if (!c._awoken) {
            c._awoken = true;
            c.Awake();
        }
        // Awake may itself have changed the enabled state, so the conditions are tested again.
        if (!c._enableApplied && c._enabled && c.IsAlive()) {
            c._enableApplied = true;
            c.OnEnable();
            RequestStart(c);
        }
    } else if (c._enableApplied) {
        // OnDisable is sent only to match an OnEnable that was really delivered.
        c._enableApplied = false;
        c.OnDisable();
    }
}

void Scene::OnComponentAdded(Component& c) {
    // RebuildOrder groups by this stored value and does not ask the component again.
    c._order = c.ExecutionOrder();
    _orderDirty = true;
    GameObject& o = *c._gameObject;
    // On an inactive object Awake waits for RefreshActive.
    if (!o._activeInHierarchy) return;
    c._awoken = true;
    c.Awake();
    if (c.IsAlive() && c._enabled && !c._enableApplied && o._activeInHierarchy) {
        c._enableApplied = true;
        c.OnEnable();
        RequestStart(c);
    }
}

// --- phases --------------------------------------------------------------------------------------------

void Scene::RebuildOrder() {
    _orderDirty = false;
    // The phase lists are filtered copies of _order, so they are stale as well.
    _phaseListsDirty = true;
    _order.clear();
    struct Walk {
        static void Run(GameObject& o, std::vector<Component*>& v) {
            // Starts at 1: the component at index 0 is left out and gets no phase calls.
            for (size_t i = 1; i < o._components.size(); ++i) v.push_back(o._components[i].get());
            for (Transform* child : o.transform().children()) Run(child->gameObject(), v);
        }
    };
    for (GameObject* root : _roots) Walk::Run(*root, _order);

    _orderValues.clear();
    for (Component* c : _order)
        if (std::find(_orderValues.begin(), _orderValues.end(), c->_order) == _orderValues.end())
            _orderValues.push_back(c->_order);
    // With a single execution order the walk has already given the final order.
    if (_orderValues.size() <= 1) return;
    // Group by execution order, keeping scene order inside each group, in buffers kept from the last
    // rebuild (a sort would need a temporary buffer to stay stable).
    std::sort(_orderValues.begin(), _orderValues.end());
    // One pass over the copy for each distinct value: A(10), B(0), C(10) gives the values 0 and
    // 10, and so B, A, C.
    _orderScratch.assign(_order.begin(), _order.end());
    _order.clear();
    for (int o : _orderValues)
        for (Component* c : _orderScratch)
            if (c->_order == o) _order.push_back(c);
}

void Scene::RebuildPhaseLists() {
    _phaseListsDirty = false;
    for (int phase = 0; phase < 3; ++phase) {
        // Phase 0 (FixedUpdate) tests bit value 1, phase 1 (Update) 2 and phase 2 (LateUpdate) 4;
        // the numbers passed to CallPhase must match.
        const uint8_t bit = static_cast<uint8_t>(1u << phase);
        auto& list = _phaseOrder[phase];
        list.clear();
        for (Component* c : _order)
            if (c->_phases & bit) list.push_back(c);
    }
}

template <class Call>
void Scene::CallPhase(int phase, Call call) {
    if (_orderDirty) RebuildOrder();
    if (_phaseListsDirty) RebuildPhaseLists();
    // Runs over a copy taken up front, so components added by a callback wait for a later phase,
    // while those destroyed or disabled meanwhile are skipped by the test below. Phases share this
    // buffer and must not be nested.
    _phaseScratch.assign(_phaseOrder[phase].begin(), _phaseOrder[phase].end());
    for (Component* c : _phaseScratch)
        if (c->IsAlive() && c->_started && c->_enableApplied) call(*c);
}

void Scene::RunPendingStarts() {
    if (_pendingStarts.empty()) return;
    // The swap leaves an empty queue for requests made inside Start; those wait for the next call.
    std::swap(_pendingStarts, _startScratch);
    for (Component* c : _startScratch) {
        if (!c->IsAlive()) continue;
        // Cleared even when the component is disabled now: it loses its place, and its next
        // OnEnable queues it again.
        c->_startQueued = false;
        if (!c->_started && c->_enableApplied) {
            c->_started = true;
            c->Start();
        }
    }
    _startScratch.clear();
}

void Scene::CallFixedUpdate() {
    CallPhase(0, [](Component& c) { c.FixedUpdate(); });
}
void Scene::CallUpdate() {
    CallPhase(1, [](Component& c) { c.Update(); });
}
void Scene::CallLateUpdate() {
    CallPhase(2, [](Component& c) { c.LateUpdate(); });
}

// --- destruction ---------------------------------------------------------------------------------------

void Scene::Destroy(Object& object, float delay) {
    if (!object.IsAlive()) return;
    if (delay > 0.0f) {
        // A Ref is captured instead of a pointer, so the call does nothing if the target has died
        // by then. When it fires, the target joins the queue like any undelayed request.
        Ref<Object> target(&object);
        _sequences->Invoke(nullptr, delay, [this, target] {
            if (Object* o = target.Get()) Destroy(*o);
        });
        return;
    }
    // The flag keeps repeated requests from queueing the same target twice.
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->_destroyRequested) return;
        go->_destroyRequested = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->_destroyRequested) return;
        c->_destroyRequested = true;
    }
    // Until the queue is flushed the target stays alive and keeps receiving its callbacks.
    _pendingDestroy.push_back(&object);
}

// The callbacks run and Refs read null before this returns, but the memory stays until
// FlushDestroyed.
void Scene::DestroyImmediate(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) DestroyGameObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(&object)) DestroyComponentNow(*c);
}

void Scene::DestroyGameObjectNow(GameObject& object) {
    if (!object.IsAlive()) return;
    auto& list = Scratch();
    CollectSubtree(object, list);
    // The dying tree keeps its shape through the callbacks below: none of it can be moved out
    // (it would be freed while still linked to the living).
    for (GameObject* o : list) o->_beingDestroyed = true;
    // Everything that was enabled is disabled first, then everything that woke is told it dies.
    for (GameObject* o : list) {
        // A callback may have destroyed part of the tree already.
        if (!o->IsAlive()) continue;
        o->_activeInHierarchy = false;
        ForEachComponent(*o, [](Component& c) {
            if (c._enableApplied) {
                c._enableApplied = false;
                c.OnDisable();
            }
        });
    }
    for (GameObject* o : list) {
        if (!o->IsAlive()) continue;
        ForEachComponent(*o, [](Component& c) {
            // Components that never woke get no OnDestroy, and clearing the flag first keeps it
            // from being sent twice.
            if (c._awoken) {
                c._awoken = false;
                c.OnDestroy();
            }
        });
    }
    // Gathered again: the callbacks may have made new children under the dying tree (never woken,
    // as the tree is inactive); they go with it.
    auto& dying = Scratch();
    CollectSubtree(object, dying);
    for (GameObject* o : dying) {
        if (!o->IsAlive()) continue;
        o->_beingDestroyed = true;
        UnindexTag(*o);
        for (auto& c : o->_components) {
            if (!c->IsAlive()) continue;
            if (_sequences) {
                _sequences->StopAll(*c);
                _sequences->CancelInvokes(*c);
            }
            // Marked only after the tree's OnDestroy calls, so those callbacks can still reach one
            // another through Refs.
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
    }
    // Unlink the dead tree from the living and hand it to the end-of-frame free.
    Transform& t = object.transform();
    // Only the top of the tree is unlinked; the links inside it stay as they were.
    if (Transform* parent = t._parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t._parent = nullptr;
    } else {
        auto& roots = object._isTemplate ? _templateRoots : _roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    }
    for (GameObject* o : dying) {
        const size_t idx = o->_ownerIndex;
        // An object already handed over by a nested destruction no longer owns this slot.
        if (idx >= _objects.size() || _objects[idx].get() != o) continue;
        std::unique_ptr<GameObject> owned = std::move(_objects[idx]);
        // Fills the gap with the last object: removing index 1 from [A, B, C, D] gives [A, D, C],
        // and D's index becomes 1.
        if (idx != _objects.size() - 1) {
            _objects[idx] = std::move(_objects.back());
            _objects[idx]->_ownerIndex = idx;
        }
        _objects.pop_back();
        _deadObjects.push_back(std::move(owned));
    }
    _orderDirty = true;
    ReleaseScratch();
    ReleaseScratch();
}

void Scene::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    if (dynamic_cast<Transform*>(&c)) {
        Log().error("a Transform cannot be destroyed on its own; destroy '{}' instead", c.gameObject().name());
        return;
    }
    if (c._enableApplied) {
        c._enableApplied = false;
        c.OnDisable();
    }
    // OnDisable may have destroyed the component, and so may OnDestroy, hence the check repeated
    // below.
    if (c._awoken && c.IsAlive()) {
        c._awoken = false;
        c.OnDestroy();
    }
    if (!c.IsAlive()) return;
    _sequences->StopAll(c);
    _sequences->CancelInvokes(c);
    c.MarkDestroyed();
    auto& comps = c._gameObject->_components;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == &c) {
            // Parked, not freed, because a walk or phase in progress may still hold a pointer to
            // it. The erase keeps the remaining components in order.
            _deadComponents.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
    }
    _orderDirty = true;
}

void Scene::FlushDestroyed() {
    // Repeats until no callback asks for more: an OnDestroy that calls Destroy adds to the fresh
    // queue, which the next round handles.
    while (!_pendingDestroy.empty()) {
        std::swap(_pendingDestroy, _destroyScratch);
        for (Object* o : _destroyScratch) DestroyImmediate(*o);
        _destroyScratch.clear();
    }
    if (_deadObjects.empty() && _deadComponents.empty()) return;
    // Dead components must leave the start queue before their memory goes, or RunPendingStarts
    // would read freed objects.
    _pendingStarts.erase(std::remove_if(_pendingStarts.begin(), _pendingStarts.end(),
                                        [](Component* c) { return !c->IsAlive(); }),
                         _pendingStarts.end());
    // _order may still point at these, but each destruction set _orderDirty, so it is rebuilt
    // before the next phase reads it.
    _deadObjects.clear();
    _deadComponents.clear();
}

// --- free helpers ----------------------------------------------------------------------------------------

void Destroy(Object& object, float delay) {
    // The object's own scene does the work, whichever scene is current. An object that is neither
    // a GameObject nor a Component is ignored.
    if (auto* go = dynamic_cast<GameObject*>(&object)) go->scene().Destroy(object, delay);
    else if (auto* c = dynamic_cast<Component*>(&object)) c->scene().Destroy(object, delay);
}

void DestroyImmediate(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) go->scene().DestroyImmediate(object);
    else if (auto* c = dynamic_cast<Component*>(&object)) c->scene().DestroyImmediate(object);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return original.scene().Instantiate(original, parent);
}

}  // namespace rb
