/*
 * Keeps one record per component class in a flat list searched by type, so registering a class
 * again overwrites its record and a lookup gives the latest instance.
 */
#include "engine/core/SingleInstance.h"

#include "engine/core/Log.h"

namespace rb {

void SingleInstances::Register(std::type_index type, Component& instance) {
    for (auto& [t, ref] : _instances) {
        if (t != type) continue;
        // Silent when the same object registers again, or when the earlier one is already
        // destroyed and reads as null.
        if (Component* previous = ref.Get(); previous && previous != &instance)
            Log().error("a second {} in the scene, on '{}' (the first is on '{}'): there must be one; the newer "
                        "one serves",
                        instance.TypeName(), instance.gameObject().name(), previous->gameObject().name());
        ref = &instance;
        return;
    }
    _instances.emplace_back(type, Ref<Component>(&instance));
}

Component* SingleInstances::Find(std::type_index type) const {
    for (const auto& [t, ref] : _instances)
        if (t == type) return ref.Get();
    return nullptr;
}

}  // namespace rb
