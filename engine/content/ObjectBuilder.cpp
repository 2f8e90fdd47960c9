/*
 * Turns the JSON entries of a content file into game objects in a scene. ListEntries first
 * flattens an object tree into a list in which each entry knows its parent's index; the caller
 * then hands the entries to Build one at a time, parents first. Build creates or copies the
 * object, then applies properties, id, components and overrides in that order. Mistakes go to the
 * shared ContentFile with a path to the value, and work continues with whatever can still be used.
 * Top-level objects are made so that they stay asleep while the file is being built.
 */
#include "engine/content/ObjectBuilder.h"

#include <algorithm>
#include <array>
#include <typeindex>

#include <fmt/format.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentNames.h"
#include "engine/content/FieldReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace rb::content {

namespace {

constexpr std::array<std::string_view, 8> kObjectKeys{"name",      "id",         "layer",    "tag",
                                                      "active",    "transform",  "components", "children"};
constexpr std::array<std::string_view, 2> kInstanceKeys{"template", "overrides"};
constexpr std::array<std::string_view, 3> kTransformKeys{"position", "rotation", "scale"};

bool Contains(std::span<const std::string_view> keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string KeyList(std::initializer_list<std::span<const std::string_view>> groups) {
    std::vector<std::string> names;
    for (auto group : groups)
        for (std::string_view k : group) names.emplace_back(k);
    return JoinNames(names, 20);
}

std::vector<std::string> ComponentNames() { return ComponentRegistry::Instance().Names(); }

}  // namespace

// Walks the tree without recursion. A refused node is reported and its children are never looked
// at, so one bad entry drops its whole subtree while its siblings carry on.
void ListEntries(ContentFile& file, const Json& object, const std::string& path, int parent, int depth,
                 std::vector<ObjectEntry>& out) {
    // An explicit stack: a file is free to nest as deep as it likes before we refuse it.
    struct Pending {
        const Json* json;
        std::string path;
        int parent;
        int depth;
    };
    std::vector<Pending> stack{{&object, path, parent, depth}};
    while (!stack.empty()) {
        // Moved out before the pop because the pushes at the end of the loop may reallocate the
        // stack, which would leave a reference into it dangling.
        Pending p = std::move(stack.back());
        stack.pop_back();
        if (!p.json->is_object()) {
            file.Error(p.path, fmt::format("expected an object (with a \"name\", \"components\", ...), got {}",
                                           Describe(*p.json)));
            continue;
        }
        // When the caller starts at depth 0, depths 0 to 99 are accepted and an object at depth
        // 100 is refused.
        if (p.depth >= kMaxObjectDepth) {
            file.Error(p.path, fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
            continue;
        }
        // The children below record this position as their parent. It is taken before they are
        // listed, so a parent's index is always lower than its children's.
        const int index = static_cast<int>(out.size());
        out.push_back({p.json, p.path, p.parent});
        auto children = p.json->find("children");
        if (children == p.json->end()) continue;
        const std::string childrenPath = JsonPath(p.path, "children");
        if (!children->is_array()) {
            file.Error(childrenPath, fmt::format("expected a list of objects, got {}", Describe(*children)));
            continue;
        }
        // Pushed last to first because the stack pops the newest. For children A and B, B is
        // pushed first, A is popped first, and A's own children come out before B, which keeps
        // file order.
        for (size_t i = children->size(); i-- > 0;)
            stack.push_back({&(*children)[i], JsonPath(childrenPath, i), index, p.depth + 1});
    }
}

ObjectBuilder::ObjectBuilder(ContentFile& file, Scene& scene, Top top) : _file(file), _scene(scene), _top(top) {}

// The holder exists only if something was staged, so there may be nothing to destroy.
ObjectBuilder::~ObjectBuilder() {
    if (GameObject* staging = _staging.Get()) _scene.DestroyImmediate(*staging);
}

// The holder is made on first use and shared by later calls. Plain template roots and objects with
// a parent never need it.
Transform& ObjectBuilder::Staging() {
    if (!_staging) _staging.Reset(&_scene.CreateTemplate("(content being built)"));
    return _staging->transform();
}

// Moves an object made under the staging holder to the top level without waking it.
GameObject& ObjectBuilder::Place(GameObject& staged) {
    // Suspended while still under the dormant holder. If the object left the holder first, nothing
    // would hold its activation back at the moment it became a root.
    _scene.SuspendActivation(staged, true);
    if (_top == Top::TemplateRoot) {
        _scene.MakeTemplate(staged);
        _scene.SuspendActivation(staged, false);  // a template stays dormant on its own
    } else {
        // The suspension stays in force here. For a scene, SceneBuild::Activate lifts it for all
        // roots together.
        staged.transform().SetParent(nullptr, false);
    }
    return staged;
}

// A child goes straight under its parent and a template root is created dormant. Only a scene root
// takes the detour through the holder, because it would otherwise be created awake at the top
// level.
GameObject& ObjectBuilder::Create(std::string name, GameObject* parent) {
    if (parent) return _scene.CreateGameObject(std::move(name), &parent->transform());
    if (_top == Top::TemplateRoot) return _scene.CreateTemplate(std::move(name));
    return Place(_scene.CreateGameObject(std::move(name), &Staging()));
}

GameObject& ObjectBuilder::Copy(const GameObject& original, GameObject* parent) {
    // Under a parent of this file the copy stays asleep: the parent is dormant or held back.
    if (parent) return _scene.Instantiate(original, &parent->transform());
    // Unlike Create, a top-level copy is staged for both kinds of Top; Place then turns it into a
    // template or a suspended root.
    return Place(_scene.Instantiate(original, &Staging()));
}

// Null comes back only when "template" is not a string or the template cannot be had. Other
// mistakes are reported and the object is still returned, so its children get built and their
// errors show up in the same run.
GameObject* ObjectBuilder::Build(const ObjectEntry& entry, GameObject* parent) {
    const Json& j = *entry.json;
    const std::string& path = entry.path;
    const auto templateKey = j.find("template");
    const bool instance = templateKey != j.end();

    // Unknown keys are reported but do not stop the build. "overrides" without "template" gets its
    // own message, since the key exists but does not apply to a plain object.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (Contains(kObjectKeys, key) || (instance && Contains(kInstanceKeys, key))) continue;
        if (key == "overrides") {
            _file.Error(JsonPath(path, key), "overrides belong to template instances (objects with a \"template\")");
            continue;
        }
        std::vector<std::string_view> known(kObjectKeys.begin(), kObjectKeys.end());
        known.insert(known.end(), kInstanceKeys.begin(), kInstanceKeys.end());
        _file.Error(JsonPath(path, key), fmt::format("unknown key {} of an object (it takes {}){}", Quote(key),
                                                     KeyList({kObjectKeys, kInstanceKeys}), DidYouMean(key, known)));
    }

    GameObject* object = nullptr;
    if (instance) {
        const std::string templatePath = JsonPath(path, "template");
        if (!templateKey->is_string()) {
            _file.Error(templatePath, fmt::format("expected a template name, got {}", Describe(*templateKey)));
            return nullptr;
        }
        // The site names this file and the "template" key, so the library can tell where the
        // request came from.
        const ContentLibrary::Site site{_file.name(), templatePath};
        GameObject* original =
            _file.library().IncludeTemplate(templateKey->get_ref<const std::string&>(), _file.errors(), site);
        if (!original) return nullptr;
        object = &Copy(*original, parent);
    } else {
        std::string name = "GameObject";
        // A "name" of the wrong type is passed over silently here and leaves the default;
        // ApplyProperties reports it, so the user sees one error and not two.
        if (auto n = j.find("name"); n != j.end() && n->is_string()) name = n->get<std::string>();
        object = &Create(std::move(name), parent);
    }
    if (!parent) {
        _file.AddTop(*object);
        if (onTop) onTop(*object);
    }

    ApplyProperties(*object, j, path);
    if (auto id = j.find("id"); id != j.end()) {
        // An empty id is refused along with values that are not strings, and the object simply
        // goes without an id.
        if (id->is_string() && !id->get_ref<const std::string&>().empty())
            _file.AddId(id->get<std::string>(), *object, path);
        else
            _file.Error(JsonPath(path, "id"), fmt::format("expected a name, got {}", Describe(*id)));
    }
    if (auto components = j.find("components"); components != j.end())
        AddComponents(*object, *components, JsonPath(path, "components"));
    // Overrides come last, after the entry's own components were added, so an override can also
    // match a component from the same entry.
    if (instance) {
        if (auto overrides = j.find("overrides"); overrides != j.end())
            ApplyOverrides(*object, *overrides, JsonPath(path, "overrides"));
    }
    return object;
}

// Serves both whole entries and object overrides. Only keys that are present touch the object, so
// an instance keeps its template's values for the rest, and a key with a bad value is reported and
// leaves the old value in place.
void ObjectBuilder::ApplyProperties(GameObject& object, const Json& entry, const std::string& path) {
    if (auto name = entry.find("name"); name != entry.end()) {
        if (name->is_string()) object.SetName(name->get<std::string>());
        else _file.Error(JsonPath(path, "name"), fmt::format("expected a string, got {}", Describe(*name)));
    }
    if (auto layer = entry.find("layer"); layer != entry.end()) {
        const std::string at = JsonPath(path, "layer");
        if (layer->is_string()) {
            // A negative result means that no layer has this name.
            const int index = Layers::NameToLayer(layer->get_ref<const std::string&>());
            if (index >= 0) object.SetLayer(index);
            else _file.Error(at, fmt::format("unknown layer {}", Quote(layer->get_ref<const std::string&>())));
        } else if (layer->is_number_integer() && layer->get<int64_t>() >= 0 && layer->get<int64_t>() < Layers::kCount) {
            // The range was tested on the 64-bit value before this cast. Narrowing first would let
            // 4294967296 pass as layer 0.
            object.SetLayer(static_cast<int>(layer->get<int64_t>()));
        } else {
            _file.Error(at, fmt::format("expected a layer name or a layer number 0 to 31, got {}", Describe(*layer)));
        }
    }
    if (auto tag = entry.find("tag"); tag != entry.end()) {
        if (tag->is_string()) object.SetTag(tag->get<std::string>());
        else _file.Error(JsonPath(path, "tag"), fmt::format("expected a string, got {}", Describe(*tag)));
    }
    if (auto active = entry.find("active"); active != entry.end()) {
        if (active->is_boolean()) object.SetActive(active->get<bool>());
        else _file.Error(JsonPath(path, "active"), fmt::format("expected true or false, got {}", Describe(*active)));
    }
    if (auto transform = entry.find("transform"); transform != entry.end())
        ReadTransform(object.transform(), *transform, JsonPath(path, "transform"));
}

// Starts from the transform's current values, so a key left out keeps what the object had. For an
// instance that is the template's position, rotation or scale.
void ObjectBuilder::ReadTransform(Transform& transform, const Json& value, const std::string& path) {
    if (!value.is_object()) {
        _file.Error(path, fmt::format("expected an object with \"position\", \"rotation\" and \"scale\", got {}",
                                      Describe(value)));
        return;
    }
    FieldReader reader(_file, value, path, "a transform", true, {});
    const FieldOptions any;
    Vector3 position = transform.localPosition();
    Quaternion rotation = transform.localRotation();
    Vector3 scale = transform.localScale();
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = JsonPath(path, key);
        if (key == "position") {
            reader.Read(*it, &position, FieldTypeOf<Vector3>(), any, at);
        } else if (key == "rotation") {
            reader.Read(*it, &rotation, FieldTypeOf<Quaternion>(), any, at);
        } else if (key == "scale") {
            // Scale may be one number in place of a vector: "scale": 2 is read as a float and
            // becomes Vector3(2).
            if (it->is_number()) {
                float uniform = 1.0f;
                reader.Read(*it, &uniform, FieldTypeOf<float>(), any, at);
                scale = Vector3(uniform);
            } else {
                reader.Read(*it, &scale, FieldTypeOf<Vector3>(), any, at);
            }
        } else {
            std::vector<std::string_view> known(kTransformKeys.begin(), kTransformKeys.end());
            _file.Error(at, fmt::format("unknown key {} of a transform (it takes position, rotation and scale){}",
                                        Quote(key), DidYouMean(key, known)));
        }
    }
    // Written once after the loop, so the order of the keys in the file makes no difference.
    transform.SetLocalPositionAndRotation(position, rotation);
    transform.SetLocalScale(scale);
}

// Each list item stands alone: a bad one is reported under its index and skipped, and the ones
// after it are still added.
void ObjectBuilder::AddComponents(GameObject& object, const Json& list, const std::string& path) {
    if (!list.is_array()) {
        _file.Error(path, fmt::format("expected a list of components, got {}", Describe(list)));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string at = JsonPath(path, i);
        if (!c.is_object()) {
            _file.Error(at, fmt::format("expected a component ({{\"type\": \"Name\", ...fields}}), got {}", Describe(c)));
            continue;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            _file.Error(JsonPath(at, "type"), "a component needs a \"type\": the name of its component type");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        // Tested before the registry lookup so that the user is pointed to the "transform" key.
        // Transform is not something this list may add.
        if (typeName == "Transform") {
            _file.Error(JsonPath(at, "type"), "every object has its one Transform: set it with the object's \"transform\"");
            continue;
        }
        const auto* entry = ComponentRegistry::Instance().Find(typeName);
        if (!entry) {
            const auto names = ComponentNames();
            _file.Error(JsonPath(at, "type"), fmt::format("unknown component type {}{}", Quote(typeName),
                                                          DidYouMean(typeName, {names.begin(), names.end()})));
            continue;
        }
        // The component is attached before its fields are read, so it already has its object when
        // Fields runs.
        Component& component = object.AddComponent(entry->create());
        // "type" and "enabled" are named to the reader because this function handles them itself;
        // they are not fields of the component.
        FieldReader reader(_file, c, at, typeName, false, {"type", "enabled"}, &component);
        component.Fields(reader);
        reader.Finish();
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
            if (enabled->is_boolean()) component.SetEnabled(enabled->get<bool>());
            else _file.Error(JsonPath(at, "enabled"), fmt::format("expected true or false, got {}", Describe(*enabled)));
        }
        // Checks cannot run yet, because references may point to objects further down the file.
        // SceneBuild::Finish resolves references first and then runs the checks.
        _file.CheckLater(component, at);
    }
}

// An item with "type" changes one component; an item without it changes the object itself. Items
// apply in list order, so a later one wins over an earlier one, and once an item renames a child,
// later paths must use the new name.
void ObjectBuilder::ApplyOverrides(GameObject& instance, const Json& list, const std::string& path) {
    if (!list.is_array()) {
        _file.Error(path, fmt::format("expected a list of overrides, got {}", Describe(list)));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        const std::string at = JsonPath(path, i);
        if (!o.is_object()) {
            _file.Error(at, fmt::format("expected an override ({{\"object\": \"Child/Path\", \"type\": \"Name\", "
                                        "...fields}}), got {}",
                                        Describe(o)));
            continue;
        }
        // The object inside the instance: a path of child names from its root ("" is the root).
        GameObject* target = &instance;
        // With "object" left out, the target stays the root of the instance, just as with an empty
        // path.
        if (auto objectPath = o.find("object"); objectPath != o.end()) {
            if (!objectPath->is_string()) {
                _file.Error(JsonPath(at, "object"), fmt::format("expected a path of child names, got {}",
                                                                Describe(*objectPath)));
                continue;
            }
            const std::string& childPath = objectPath->get_ref<const std::string&>();
            if (!childPath.empty()) {
                Transform* child = instance.transform().Find(childPath);
                if (!child) {
                    _file.Error(JsonPath(at, "object"), fmt::format("template instance {} has no child at {}",
                                                                    Quote(instance.name()), Quote(childPath)));
                    continue;
                }
                target = &child->gameObject();
            }
        }
        auto type = o.find("type");
        if (type == o.end()) {
            // An override of the object itself.
            for (auto it = o.begin(); it != o.end(); ++it) {
                // An unknown key is only reported; the known keys of the same item are still
                // applied after the loop.
                const std::string& key = it.key();
                if (key != "object" && key != "name" && key != "active" && key != "layer" && key != "tag" &&
                    key != "transform")
                    _file.Error(JsonPath(at, key),
                                fmt::format("unknown key {} of an object override (it takes object, name, active, layer, "
                                            "tag and transform; a component override names its \"type\")",
                                            Quote(key)));
            }
            ApplyProperties(*target, o, at);
            continue;
        }
        if (!type->is_string()) {
            _file.Error(JsonPath(at, "type"), fmt::format("expected a component type name, got {}", Describe(*type)));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const auto* entry = ComponentRegistry::Instance().Find(typeName);
        if (!entry) {
            const auto names = ComponentNames();
            _file.Error(JsonPath(at, "type"), fmt::format("unknown component type {}{}", Quote(typeName),
                                                          DidYouMean(typeName, {names.begin(), names.end()})));
            continue;
        }
        int index = 0;
        if (auto n = o.find("index"); n != o.end()) {
            // The bounds are tested in 64 bits, so the cast to int cannot change the value.
            // Accepted indexes are 0 to 999.
            if (n->is_number_integer() && n->get<int64_t>() >= 0 && n->get<int64_t>() < 1000) {
                index = static_cast<int>(n->get<int64_t>());
            } else {
                _file.Error(JsonPath(at, "index"), fmt::format("expected a whole number from 0, got {}", Describe(*n)));
                continue;
            }
        }
        Component* component = nullptr;
        int seen = 0;
        // seen grows only when the type matches, because && stops early. With components A, B, B
        // and index 1 for B, A is skipped, the first B compares 0 with 1, and the second compares
        // 1 with 1 and is taken. typeid gives the exact class, so a derived component does not
        // count as its base.
        for (const auto& c : target->components())
            if (std::type_index(typeid(*c)) == entry->type && seen++ == index) {
                component = c.get();
                break;
            }
        if (!component) {
            // The number is mentioned only for an index above 0, where the object may well have
            // the type but fewer of them than asked for.
            _file.Error(JsonPath(at, "type"),
                        index == 0 ? fmt::format("{} in the instance has no {}", Quote(target->name()), typeName)
                                   : fmt::format("{} in the instance has no {} number {} (counting from 0)",
                                                 Quote(target->name()), typeName, index));
            continue;
        }
        FieldReader reader(_file, o, at, typeName, true, {"object", "type", "index", "enabled"}, component);
        // The same Fields call that fills a new component runs here on the one the instance
        // already has.
        component->Fields(reader);
        reader.Finish();
        if (auto enabled = o.find("enabled"); enabled != o.end()) {
            if (enabled->is_boolean()) component->SetEnabled(enabled->get<bool>());
            else _file.Error(JsonPath(at, "enabled"), fmt::format("expected true or false, got {}", Describe(*enabled)));
        }
        // Queued under the path of the override, which is the place in this file that touched the
        // component.
        _file.CheckLater(*component, at);
    }
}

}  // namespace rb::content
