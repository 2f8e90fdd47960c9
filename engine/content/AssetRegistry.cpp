/*
 * Keeps two tables, one of asset types that can be created and one of resolvers that find assets
 * by name, each searchable by text key or by C++ type. The registration templates fill them
 * through Instance, and lookups return null for an unknown key. The maps by name own the entries;
 * the maps by type only point at them.
 */
#include "engine/content/AssetRegistry.h"

#include <cassert>

#include "engine/core/Log.h"

namespace rb {

// Built on first use, so static registrations in other source files can call it in whatever order
// they run.
AssetRegistry& AssetRegistry::Instance() {
    static AssetRegistry registry;
    return registry;
}

void AssetRegistry::AddType(std::string name, std::type_index type, std::function<std::shared_ptr<Asset>()> create) {
    if (_types.count(name)) return;  // two static registrations of one type keep the first
    // The name is copied into the entry because the original is moved into the map's key below.
    auto entry = std::make_unique<Type>(Type{name, type, std::move(create)});
    // The pointer stays good after the move into _types, since the entry itself sits on the heap.
    _typesByType.emplace(type, entry.get());
    _types.emplace(std::move(name), std::move(entry));
}

const AssetRegistry::Type* AssetRegistry::FindType(std::string_view name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : it->second.get();
}

const AssetRegistry::Type* AssetRegistry::FindType(std::type_index type) const {
    auto it = _typesByType.find(type);
    return it == _typesByType.end() ? nullptr : it->second;
}

// The names come out sorted, as _types is an ordered map.
std::vector<std::string> AssetRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _types) names.push_back(name);
    return names;
}

void AssetRegistry::AddResolver(std::string kind, std::type_index type, Resolver resolve) {
    if (kind == kSettingsKind || kind.empty()) {
        Log().error("an asset resolver cannot use the key '{}'", kind);
        // Stops debug builds; where asserts are off, the registration is logged and dropped.
        assert(false && "the asset key is taken by settings assets");
        return;
    }
    if (_resolvers.count(kind)) return;
    auto entry = std::make_unique<ResolverEntry>(ResolverEntry{kind, type, std::move(resolve)});
    // emplace keeps an existing entry, so a type registered under two keys is found by type under
    // its first.
    _resolversByType.emplace(type, entry.get());
    _resolvers.emplace(std::move(kind), std::move(entry));
}

const AssetRegistry::ResolverEntry* AssetRegistry::FindResolver(std::string_view kind) const {
    auto it = _resolvers.find(kind);
    return it == _resolvers.end() ? nullptr : it->second.get();
}

const AssetRegistry::ResolverEntry* AssetRegistry::FindResolver(std::type_index type) const {
    auto it = _resolversByType.find(type);
    return it == _resolversByType.end() ? nullptr : it->second;
}

std::vector<std::string> AssetRegistry::Kinds() const {
    std::vector<std::string> kinds{std::string(kSettingsKind)};
    for (const auto& [kind, entry] : _resolvers) kinds.push_back(kind);
    return kinds;
}

}  // namespace rb
