// Deep copy of object trees through the components' field lists.
#include <typeindex>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

namespace {

// Gathers field addresses in visiting order. AssignFields then pairs them by position alone, so a
// component's Fields must visit the same fields in the same order on the original and on its
// clone.
struct CollectFields final : FieldVisitor {
    std::vector<void*> fields;
    void Visit(std::string_view, void* field, const FieldType&, const FieldOptions&) override { fields.push_back(field); }
};

struct AssignFields final : FieldVisitor {
    const std::vector<void*>& source;
    size_t next = 0;
    explicit AssignFields(const std::vector<void*>& s) : source(s) {}
    void Visit(std::string_view, void* field, const FieldType& type, const FieldOptions&) override {
        // Fields visited beyond the end of the source list keep the values the clone was created
        // with.
        if (next < source.size()) type.copy(field, source[next++]);
    }
};

using CloneMap = std::unordered_map<const Object*, Object*>;

struct RemapRefs final : RecursiveFieldVisitor {
    const CloneMap& map;
    explicit RemapRefs(const CloneMap& m) : map(m) {}
    void Leaf(std::string_view, void* field, const FieldType& type, const FieldOptions&) override {
        if (type.kind != FieldKind::Ref) return;
        Object* target = type.getRef(field);
        if (!target) return;
        auto it = map.find(target);
        // A target inside the copied tree is swapped for its copy; one outside it is not in the
        // map, so the copy goes on sharing it with the original.
        if (it != map.end()) type.setRef(field, it->second);
    }
};

}  // namespace

// Builds the copy of `source` (and its subtree) under `parent`, recording every pair. The copy's
// root is held back from the active hierarchy until the whole tree and its references are in place.
static GameObject& CloneTree(Scene& scene, const GameObject& source, Transform* parent, bool isRoot, CloneMap& map,
                             std::vector<Component*>& clones) {
    GameObject& copy = scene.CreateGameObject(source.name(), parent);
    // Comes before the active flag, the components and the children are added, so that none of
    // them wakes in a half-built tree. Only the root needs it, as the rest hang below it.
    if (isRoot) scene.SuspendActivation(copy, true);
    copy.SetLayer(source.layer());
    copy.SetTag(source.tag());
    copy.SetActive(source.activeSelf());
    copy.transform().SetLocalPositionAndRotation(source.transform().localPosition(), source.transform().localRotation());
    copy.transform().SetLocalScale(source.transform().localScale());
    map[&source] = &copy;
    map[&source.transform()] = &copy.transform();

    const auto& components = source.components();
    // Slot 0 is the Transform, which the new object already has and whose values were copied
    // above.
    for (size_t i = 1; i < components.size(); ++i) {
        Component& original = *components[i];
        if (!original.IsAlive()) continue;
        const auto* entry = ComponentRegistry::Instance().Find(std::type_index(typeid(original)));
        // An unregistered type costs the copy that one component; the rest of the tree is still
        // built.
        if (!entry) {
            Log().error("cannot copy a component of '{}': its type {} is not registered", source.name(),
                        typeid(original).name());
            continue;
        }
        std::unique_ptr<Component> clone = entry->create();
        CollectFields collect;
        original.Fields(collect);
        AssignFields assign(collect.fields);
        clone->Fields(assign);
        // Recorded before the move below, which leaves clone null.
        map[&original] = clone.get();
        Component& added = copy.AddComponent(std::move(clone));
        if (!original.enabled()) added.SetEnabled(false);  // the copy is inactive: only the flag changes
        clones.push_back(&added);
    }
    // Children are copied in sibling order, because Counterpart finds its way through a copy by
    // the original's child indices.
    for (Transform* child : source.transform().children())
        CloneTree(scene, child->gameObject(), &copy.transform(), false, map, clones);
    return copy;
}

namespace {
GameObject& InstantiateImpl(Scene& scene, const GameObject& original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation, CloneMap& map) {
    std::vector<Component*> clones;
    GameObject& root = CloneTree(scene, original, parent, true, map, clones);
    // The pose is set before the tree wakes. Without one, the root keeps the original's local
    // position and rotation, now relative to the new parent.
    if (position && rotation) root.transform().SetPositionAndRotation(*position, *rotation);
    RemapRefs remap(map);
    // Waits until the whole tree is cloned, since a component may refer to an object that is
    // copied after it.
    for (Component* c : clones) c->Fields(remap);
    scene.SuspendActivation(root, false);  // wakes the tree in one pass, depth-first
    return root;
}
}  // namespace

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    return InstantiateImpl(*this, original, parent, nullptr, nullptr, map);
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    CloneMap map;
    return InstantiateImpl(*this, original, parent, &position, &rotation, map);
}

// The component must sit on `original` or below it, and the copy must still have the same child
// layout, because the objects are matched by index and not by name.
const Component* Scene::Counterpart(const GameObject& original, const GameObject& copy, const Component& component) const {
    // Walk from the component's object up to `original`, then down the same child indices in the copy.
    std::vector<int> path;
    // For a component on child 0 of child 2 of `original`, path becomes {0, 2}; read backwards it
    // leads through child 2 and then child 0 of the copy.
    for (const Transform* t = &component.gameObject().transform(); t && &t->gameObject() != &original; t = t->parent())
        path.push_back(t->GetSiblingIndex());
    const GameObject* target = &copy;
    for (auto it = path.rbegin(); it != path.rend(); ++it) target = &target->transform().GetChild(*it)->gameObject();
    const GameObject& source = component.gameObject();
    // Same position among components of the same type.
    int rank = 0;
    // The second component of a type gets rank 1. In the loop below the first match compares 1
    // with 0 and lowers the rank, and the second match finds 0 and is returned. Types are compared
    // exactly, so a subclass does not count.
    for (const auto& c : source.components()) {
        if (c.get() == &component) break;
        if (typeid(*c) == typeid(component)) ++rank;
    }
    for (const auto& c : target->components())
        if (typeid(*c) == typeid(component) && rank-- == 0) return c.get();
    // Reached when the copy has too few components of that type, for example because the type was
    // not registered when it was cloned.
    return nullptr;
}

}  // namespace rb
