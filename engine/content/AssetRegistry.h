#pragma once
// The kinds of shared data content can point at. Settings assets (typed records in
// content/assets/<name>.json) register their type name once from their own .cpp:
//     static const AssetRegistration<BulletData> kRegistration{"BulletData"};
// Modules that make assets of their own (meshes, sprites) register a resolver under the key that
// content uses for them, so that {"mesh": "box"} or {"sprite": "ui/button.png"} finds them:
//     static const AssetResolverRegistration<Mesh> kMeshes{"mesh", &FindPrimitiveMesh};
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"

namespace rb {

class AssetRegistry {
public:
    // The key of settings assets in references: {"asset": "Rifle"}.
    static constexpr std::string_view kSettingsKind = "asset";

    struct Type {
        std::string name;
        std::type_index type;
        std::function<std::shared_ptr<Asset>()> create;
    };
    // Finds or makes the asset called `name` ("box", "ui/button.png"). On failure returns null and
    // says why in `error` ("there is no primitive mesh 'boxx'"). `contentFolder` is the folder the
    // asking content lives in, for resolvers that read files.
    using Resolver =
        std::function<std::shared_ptr<Asset>(std::string_view name, const std::filesystem::path& contentFolder,
                                             std::string& error)>;
    struct ResolverEntry {
        std::string kind;
        std::type_index type;
        Resolver resolve;
    };

    static AssetRegistry& Instance();

    void AddType(std::string name, std::type_index type, std::function<std::shared_ptr<Asset>()> create);
    const Type* FindType(std::string_view name) const;
    const Type* FindType(std::type_index type) const;
    std::vector<std::string> TypeNames() const;

    // `kind` may not be "asset" (settings assets have that key).
    void AddResolver(std::string kind, std::type_index type, Resolver resolve);
    const ResolverEntry* FindResolver(std::string_view kind) const;
    const ResolverEntry* FindResolver(std::type_index type) const;
    // "asset" followed by every resolver key.
    std::vector<std::string> Kinds() const;

private:
    std::map<std::string, std::unique_ptr<Type>, std::less<>> _types;
    std::unordered_map<std::type_index, Type*> _typesByType;
    std::map<std::string, std::unique_ptr<ResolverEntry>, std::less<>> _resolvers;
    std::unordered_map<std::type_index, ResolverEntry*> _resolversByType;
};

template <class T>
struct AssetRegistration {
    static_assert(std::is_base_of_v<Asset, T>, "a settings asset derives from rb::Asset");
    explicit AssetRegistration(std::string name) {
        AssetRegistry::Instance().AddType(std::move(name), typeid(T), [] { return std::make_shared<T>(); });
    }
};

template <class T>
struct AssetResolverRegistration {
    static_assert(std::is_base_of_v<Asset, T>, "a resolved asset derives from rb::Asset");
    AssetResolverRegistration(std::string kind, AssetRegistry::Resolver resolve) {
        AssetRegistry::Instance().AddResolver(std::move(kind), typeid(T), std::move(resolve));
    }
};

}  // namespace rb
