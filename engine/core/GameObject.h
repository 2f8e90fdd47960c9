#pragma once
// An object in the scene: a name, a layer, a tag, an active flag, exactly one Transform and an
// ordered list of components. The scene owns game objects; game objects own their components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rb {

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    // Tags are indexed by the scene: FindWithTag looks at the objects of one tag, not the world.
    void SetTag(std::string tag);
    static constexpr std::string_view kUntagged = "Untagged";
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // A dormant template tree: never active, never updated, only instantiated.
    bool isTemplate() const { return _isTemplate; }

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "every object already has its one Transform");
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& ref = *owned;
        AddComponent(std::unique_ptr<Component>(std::move(owned)));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* p = As<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* p = As<T>(c.get())) out.push_back(p);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Self first, then descendants depth-first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (Transform* child : _transform->children())
            if (T* p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform->children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = _transform; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go._activeInHierarchy) continue;
            if (T* p = go.GetComponent<T>()) return p;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const {
        for (const Transform* t = _transform; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go._activeInHierarchy) continue;
            go.GetComponents(out);
        }
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Survives scene replacement by the scene manager.
    bool dontDestroyOnLoad() const { return _dontDestroyOnLoad; }
    // Which loaded content scene this root belongs to (0: made by code).
    int sceneHandle() const { return _sceneHandle; }
    void SetSceneHandle(int handle) { _sceneHandle = handle; }

private:
    // A final type has no subclasses, so its exact type answers without walking the class tree as
    // a dynamic cast does: most lookups of a frame (the interface's canvases, rectangles and groups,
    // colliders' bodies) ask for one.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(Scene& scene, std::string name, bool isTemplate);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
    bool _dontDestroyOnLoad = false;
    bool _destroyRequested = false;
    bool _suspended = false;  // a copy being built by Instantiate: not active until it is complete
    bool _beingDestroyed = false;  // inside its destruction's callbacks: its place in the tree is fixed
    int _sceneHandle = 0;
    size_t _ownerIndex = 0;  // slot in the scene's object list, for O(1) removal
    size_t _tagSlot = 0;     // slot in the scene's list of objects with this tag (none when untagged)
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace rb
