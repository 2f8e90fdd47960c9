#pragma once
// Component type names to factories: content creates components by name, Instantiate clones them
// by type. Each component registers itself once from its own .cpp:
//     static const ComponentRegistration<WarningLight> kRegistration{"WarningLight"};
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rb {

class Component;

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> create;
    };

    static ComponentRegistry& Instance();

    void Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
    const Entry* Find(std::string_view name) const;
    const Entry* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> _byName;
    std::unordered_map<std::type_index, Entry*> _byType;
};

template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(std::string name) {
        ComponentRegistry::Instance().Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
};

}  // namespace rb
