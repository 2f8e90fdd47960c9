#pragma once
// The world: owns every game object (live and dormant templates), the frame time, the timed
// sequences and the engine systems, and runs the components' frame phases for the frame loop.
#include <algorithm>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/loop/Time.h"
#include "engine/sequence/SequenceScheduler.h"

namespace rb {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene static helpers (Time, Destroy, Instantiate) act on: the one made last still alive.
    static Scene* Current();

    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A dormant root: its tree is never active and only serves as a template for Instantiate.
    GameObject& CreateTemplate(std::string name);
    // Marks a live root (and its tree) as a template: it leaves the active hierarchy for good.
    void MakeTemplate(GameObject& root);

    // Deep copy of an object tree: objects, components, field values. References into the copied
    // tree point at the copies; others stay. The copy keeps the original's local pose under `parent`.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // The copy's counterpart of `component` (which sits somewhere in `component`'s object tree).
    template <class T>
    T& Instantiate(const T& component, Transform* parent = nullptr) {
        const GameObject& original = component.gameObject();
        GameObject& copy = Instantiate(original, parent);
        return static_cast<T&>(const_cast<Component&>(*Counterpart(original, copy, component)));
    }

    // At the end of the current frame (or `delay` seconds of scaled time later).
    void Destroy(Object& object, float delay = 0.0f);
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(GameObject& object);

    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (GameObject* root : _roots) root->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : _roots)
            if (T* p = root->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    // An active object by name, or by "root/child" path.
    GameObject* Find(std::string_view nameOrPath) const;
    // The first active object with the tag in scene order, from the scene's index of tags: the cost
    // is that of the objects with this tag, not of the scene, and nothing is allocated.
    GameObject* FindWithTag(std::string_view tag) const;
    // Every active object with the tag, in scene order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // True when `a` comes before `b` in scene order (depth-first, pre-order over the roots).
    bool PrecedesInSceneOrder(const GameObject& a, const GameObject& b) const;

    const std::vector<GameObject*>& roots() const { return _roots; }
    size_t objectCount() const { return _objects.size(); }
    // True while the scene is being destroyed: systems hold back callbacks into game code then.
    bool tearingDown() const { return _tearingDown; }

    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }
    SequenceScheduler& sequences() { return *_sequences; }

    template <class T>
    T& System() {
        for (auto& [type, system] : _systemsByType)
            if (type == typeid(T)) return static_cast<T&>(*system);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& [type, system] : _systemsByType)
            if (type == typeid(T)) return static_cast<T*>(system);
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return _systems; }

    // --- frame phases, called by the frame loop -----------------------------------------------------
    void RunPendingStarts();
    void CallFixedUpdate();
    void CallUpdate();
    void CallLateUpdate();
    void FlushDestroyed();

    // --- used by GameObject, Transform and Component ------------------------------------------------
    void OnComponentAdded(Component& component);
    void OnHierarchyChanged() { _orderDirty = true; }
    // A component found it has no code for a frame phase: the phase lists drop it.
    void OnPhasesChanged() { _phaseListsDirty = true; }
    void RefreshActive(GameObject& object);
    void RefreshActive(std::span<GameObject* const> objects);
    void RequestStart(Component& component);
    void ApplyEnabled(Component& component, bool enabled);
    void AddRoot(GameObject& object);
    // Holds a tree out of the active hierarchy while it is being built (Instantiate, content loads).
    void SuspendActivation(GameObject& root, bool suspended);
    // Lifts the suspension of several trees at once: all of them are active before the first
    // Awake, in the order given, depth-first (a loaded scene's roots wake together).
    void ResumeActivation(std::span<GameObject* const> roots);
    void RemoveRoot(GameObject& object);
    void IndexTag(GameObject& object);
    void UnindexTag(GameObject& object);

private:
    struct TagList {
        std::string tag;
        std::vector<GameObject*> objects;
    };
    const TagList* FindTagList(std::string_view tag) const;
    GameObject* FindUntagged(bool firstOnly, std::vector<GameObject*>* out) const;
    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void RebuildOrder();
    void RebuildPhaseLists();
    template <class Call>
    void CallPhase(int phase, Call call);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    const Component* Counterpart(const GameObject& original, const GameObject& copy, const Component& component) const;
    std::vector<GameObject*>& Scratch();
    void ReleaseScratch();
    // Calls `call` for each live component the object had when the walk began, stopping if the
    // object dies: a callback destroying a sibling must not make the walk skip the next one.
    template <class F>
    void ForEachComponent(GameObject& object, F&& call);

    TimeState _time;
    std::unique_ptr<SequenceScheduler> _sequences;
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    std::vector<std::pair<std::type_index, SceneSystem*>> _systemsByType;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<GameObject*> _templateRoots;
    std::vector<TagList> _tagIndex;  // a game has a few tags: a short list beats a hash map

    // Every component by (execution order, scene order); rebuilt after creations, destructions and
    // re-parenting, into buffers that keep their room, so a steady frame allocates nothing.
    std::vector<Component*> _order;
    std::vector<Component*> _phaseOrder[3];  // _order less the components without that phase
    std::vector<Component*> _phaseScratch;   // the running phase's snapshot
    std::vector<Component*> _orderScratch;
    std::vector<int> _orderValues;           // the distinct execution orders, ascending
    bool _orderDirty = true;
    bool _phaseListsDirty = true;

    std::vector<Component*> _pendingStarts;
    std::vector<Component*> _startScratch;
    std::vector<Object*> _pendingDestroy;
    std::vector<Object*> _destroyScratch;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::deque<std::vector<GameObject*>> _scratchStack;  // deque: references stay valid as it grows
    size_t _scratchDepth = 0;
    std::deque<std::vector<Component*>> _componentScratch;  // likewise, for ForEachComponent
    size_t _componentScratchDepth = 0;
    bool _tearingDown = false;

    Scene* _previousCurrent = nullptr;
};

// The helpers game code calls, on the object's own scene.
void Destroy(Object& object, float delay = 0.0f);
void DestroyImmediate(Object& object);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr) {
    return component.scene().Instantiate(component, parent);
}

}  // namespace rb
