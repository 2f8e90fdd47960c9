#pragma once
// One content file being read (engine-internal): where its errors go, the objects its references
// may name (by id, or by path from its top-level objects), and what is settled once every object
// of the file exists: object references, then required fields, then each component's and settings
// asset's own content check.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/content/Json.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace rb {
class ContentLibrary;
class GameObject;
}  // namespace rb

namespace rb::content {

// An object reference read from the file, set once all objects exist.
struct PendingRef {
    void* field = nullptr;
    const FieldType* type = nullptr;
    const Json* json = nullptr;  // null: the field is set to nothing
    std::string path;
    Component* owner = nullptr;  // the component that holds the field, if any
    Ref<Component> ownerLife;
    std::vector<void*> lists;  // the list fields the field sits in
};

class ContentFile {
public:
    // `objectReferences`: references may name objects of the file (scenes, templates), not only
    // templates (settings assets).
    ContentFile(ContentLibrary& library, std::string name, ContentErrors& errors, bool objectReferences);

    ContentLibrary& library() const { return _library; }
    const std::string& name() const { return _name; }
    ContentErrors& errors() const { return _errors; }
    bool allowsObjectReferences() const { return _objectReferences; }
    void Error(std::string path, std::string message) { _errors.Add(_name, std::move(path), std::move(message)); }

    void AddTop(GameObject& object) { _tops.emplace_back(object); }
    // False (and an error) when another object of the file has the id.
    bool AddId(const std::string& id, GameObject& object, const std::string& path);

    void Defer(PendingRef ref);
    // A list field is about to be refilled: references read into its old elements are dropped.
    void ForgetWithin(void* list);
    // Sets every deferred reference, in the order they were read (so the last write wins).
    void ResolveReferences();

    // A component or asset whose fields were read from `path`, to check once references are set.
    void CheckLater(Component& component, std::string path);
    void CheckLater(Asset& asset, std::string path);
    // Reports required references left empty, then runs CheckContent once per component or asset
    // (at the path it was last read from: an instance's override of a template's component), and
    // only where its required references are all set, so a check may rely on them.
    void RunChecks();

private:
    void Resolve(const PendingRef& ref);
    GameObject* FindByPath(std::string_view path) const;

    ContentLibrary& _library;
    std::string _name;
    ContentErrors& _errors;
    bool _objectReferences;
    std::vector<Ref<GameObject>> _tops;
    std::unordered_map<std::string, std::pair<Ref<GameObject>, std::string>> _ids;
    std::vector<PendingRef> _pending;
    std::unordered_set<void*> _listsWithPending;
    struct Checked {
        Ref<Component> component;
        Asset* asset = nullptr;
        std::string path;
    };
    std::vector<Checked> _checks;
};

}  // namespace rb::content
