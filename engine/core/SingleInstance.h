#pragma once
// One live instance per scene of a component class: the core game's `Instance` statics (the level's drag
// input, its joystick, the vibration handler). The instance registers itself when it wakes; the
// record lives in the scene, so it is cleared with its scene and never points into an unloaded one,
// and a destroyed instance reads as none. A second live instance is a content fault: it is
// reported (naming both objects) and, as an `Instance = this` in Awake would, the newer one serves.
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace rb {

class SingleInstances final : public SceneSystem {
public:
    using SceneSystem::SceneSystem;

    void Register(std::type_index type, Component& instance);
    Component* Find(std::type_index type) const;

private:
    std::vector<std::pair<std::type_index, Ref<Component>>> _instances;
};

template <class T>
struct SingleInstance {
    // Call from the instance's Awake.
    static void Register(T& instance) { instance.scene().template System<SingleInstances>().Register(typeid(T), instance); }
    // The live instance of the current scene, or null.
    static T* Get();
};

}  // namespace rb

#include "engine/core/Scene.h"

namespace rb {
template <class T>
T* SingleInstance<T>::Get() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    const SingleInstances* instances = scene->FindSystem<SingleInstances>();
    return instances ? static_cast<T*>(instances->Find(typeid(T))) : nullptr;
}
}  // namespace rb
