#pragma once
// Builds the objects of a content file (engine-internal): plain objects with their components, and
// template instances with their overrides. Entries are listed first (pre-order, parents before
// children) so that a scene can be built a few objects per frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentFile.h"
#include "engine/content/Json.h"
#include "engine/core/Ref.h"

namespace rb {
class GameObject;
class Scene;
class Transform;
}  // namespace rb

namespace rb::content {

struct ObjectEntry {
    const Json* json = nullptr;
    std::string path;
    int parent = -1;  // index of the parent entry; -1 for a top-level object
};

// Appends `object` and its children (pre-order) to `out`. Entries that are not objects, or nest too
// deep, are reported and left out.
void ListEntries(ContentFile& file, const Json& object, const std::string& path, int parent, int depth,
                 std::vector<ObjectEntry>& out);

class ObjectBuilder {
public:
    // Top-level objects become dormant template roots, or scene roots held back from activation
    // (SuspendActivation) until the whole file is built.
    enum class Top { TemplateRoot, SuspendedRoot };

    ObjectBuilder(ContentFile& file, Scene& scene, Top top);
    ~ObjectBuilder();
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // Builds one entry (not its children) under `parent`, or as a top-level object. Null when the
    // entry cannot be built at all (its children are then skipped).
    GameObject* Build(const ObjectEntry& entry, GameObject* parent);

    // Told of each top-level object as soon as it exists, before its components are read (a
    // template's root must be known while its own fields load the assets that point back at it).
    std::function<void(GameObject&)> onTop;

private:
    GameObject& Create(std::string name, GameObject* parent);
    GameObject& Copy(const GameObject& original, GameObject* parent);
    GameObject& Place(GameObject& staged);
    Transform& Staging();
    void ApplyProperties(GameObject& object, const Json& entry, const std::string& path);
    void ReadTransform(Transform& transform, const Json& value, const std::string& path);
    void AddComponents(GameObject& object, const Json& list, const std::string& path);
    void ApplyOverrides(GameObject& instance, const Json& list, const std::string& path);

    ContentFile& _file;
    Scene& _scene;
    Top _top;
    Ref<GameObject> _staging;  // a dormant holder that copies are made under before they are placed
};

}  // namespace rb::content
