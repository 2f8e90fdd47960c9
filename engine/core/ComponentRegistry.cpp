/*
 * Keeps one table of component factories with two ways in: _byName owns the entries and _byType
 * points to the same ones.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace rb {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so static registrations in other source files work in whatever order
    // they run.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create) {
    if (_byName.count(name)) return;  // registering twice (two static objects) keeps the first
    auto entry = std::make_unique<Entry>(Entry{name, type, std::move(create)});
    // The entry lives on the heap, so this pointer stays valid when its owner moves into _byName
    // below. A type added under a second name is found here by the latest one.
    _byType[type] = entry.get();
    _byName.emplace(std::move(name), std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [n, e] : _byName) names.push_back(n);
    return names;
}

}  // namespace rb
