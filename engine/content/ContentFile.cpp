/*
 * Settles what can only be decided once a content file has been read: object references, required
 * fields and content checks. During reading, Defer queues references and CheckLater queues
 * components and assets, while ids and top-level objects are recorded for lookup.
 * ResolveReferences then sets the queued fields. RunChecks has to come after it, because it
 * reports a required field that is still empty. Errors go to the list passed to the constructor,
 * under this file's name.
 */
#include "engine/content/ContentFile.h"

#include <algorithm>
#include <exception>
#include <typeindex>

#include <fmt/format.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentNames.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace rb::content {

ContentFile::ContentFile(ContentLibrary& library, std::string name, ContentErrors& errors, bool objectReferences)
    : _library(library), _name(std::move(name)), _errors(errors), _objectReferences(objectReferences) {}

bool ContentFile::AddId(const std::string& id, GameObject& object, const std::string& path) {
    // try_emplace leaves the first holder of an id in place, so a duplicate is reported with the
    // first one's path and references keep going to the first.
    auto [it, added] = _ids.try_emplace(id, Ref<GameObject>(object), path);
    if (!added) {
        Error(JsonPath(path, "id"), fmt::format("the id {} is already used at {}", Quote(id), it->second.second));
        return false;
    }
    return true;
}

void ContentFile::Defer(PendingRef ref) {
    // Lists are known by address only. Noting every enclosing list lets ForgetWithin skip the
    // search when nothing is pending in one.
    for (void* list : ref.lists) _listsWithPending.insert(list);
    _pending.push_back(std::move(ref));
}

void ContentFile::ForgetWithin(void* list) {
    if (!_listsWithPending.erase(list)) return;  // the common case: nothing was read into it yet
    // A reference goes when the list is anywhere among its enclosing ones, since refilling an
    // outer list also replaces what its inner lists held. Inner lists may stay in
    // _listsWithPending, which costs at most a needless search.
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(),
                                  [&](const PendingRef& p) {
                                      return std::find(p.lists.begin(), p.lists.end(), list) != p.lists.end();
                                  }),
                   _pending.end());
}

void ContentFile::ResolveReferences() {
    // Resolving may load further templates, but each is read through a ContentFile of its own, so
    // this queue does not grow under the loop.
    for (const PendingRef& ref : _pending) Resolve(ref);
    _pending.clear();
    _listsWithPending.clear();
}

GameObject* ContentFile::FindByPath(std::string_view path) const {
    // For "Tank/Turret/Barrel", top is "Tank" and the walk below starts with "Turret/Barrel".
    // Without a slash, find gives npos and substr takes the whole path as the top name.
    const size_t slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    for (const Ref<GameObject>& candidate : _tops) {
        GameObject* root = candidate.Get();
        // Top-level objects may share a name, so a failed walk under one goes on to the next.
        // Below the top there is no such second try.
        if (!root || root->name() != top) continue;
        if (slash == std::string_view::npos) return root;
        // Child by child, by exact names: the first match at each level.
        Transform* at = &root->transform();
        std::string_view rest = path.substr(slash + 1);
        while (at) {
            const size_t next = rest.find('/');
            const std::string_view name = rest.substr(0, next);
            Transform* found = nullptr;
            for (Transform* child : at->children())
                if (child->gameObject().name() == name) {
                    found = child;
                    break;
                }
            // Without a matching child this is null, which ends the walk and leads back to the
            // next top-level object.
            at = found;
            if (next == std::string_view::npos) break;
            rest = rest.substr(next + 1);
        }
        if (at) return &at->gameObject();
    }
    return nullptr;
}

void ContentFile::Resolve(const PendingRef& ref) {
    if (ref.owner && !ref.ownerLife) return;  // the component went away while the file was read
    const FieldType& type = *ref.type;
    // A null takes its turn in the queue like any other value, so it can clear what an earlier
    // entry set in the same field.
    if (!ref.json) {
        type.setRef(ref.field, nullptr);
        return;
    }
    const Json& j = *ref.json;
    GameObject* object = nullptr;
    std::string described;
    // The keys are tried in the order id, path, template. get_ref throws on a value that is not a
    // string, so the shape of a reference must be checked before it is deferred.
    if (auto id = j.find("id"); id != j.end()) {
        const std::string& name = id->get_ref<const std::string&>();
        auto it = _ids.find(name);
        // The id may be known while its object has since been destroyed; the Ref then gives null
        // and the reference counts as dangling.
        object = it == _ids.end() ? nullptr : it->second.first.Get();
        if (!object) {
            Error(ref.path, fmt::format("dangling reference: no object has the id {} in this file", Quote(name)));
            return;
        }
        described = "the object with id " + Quote(name);
    } else if (auto p = j.find("path"); p != j.end()) {
        const std::string& path = p->get_ref<const std::string&>();
        object = FindByPath(path);
        if (!object) {
            Error(ref.path, fmt::format("dangling reference: no object at the path {} in this file", Quote(path)));
            return;
        }
        described = "the object at " + Quote(path);
    } else {
        const std::string& name = j.at("template").get_ref<const std::string&>();
        const ContentLibrary::Site site{_name, ref.path};
        object = _library.ReferenceTemplate(name, _errors, site);
        // The library adds its errors to the same list, so none is added here.
        if (!object) return;
        described = "template " + Quote(name);
    }

    const std::string wanted = DisplayTypeName(*type.refTarget);
    if (auto t = j.find("type"); t != j.end()) {
        const std::string& typeName = t->get_ref<const std::string&>();
        Object* target = nullptr;
        if (typeName == "GameObject") {
            target = object;
        } else if (typeName == "Transform") {
            target = &object->transform();
        } else {
            const auto* entry = ComponentRegistry::Instance().Find(typeName);
            if (!entry) {
                const auto names = ComponentRegistry::Instance().Names();
                Error(JsonPath(ref.path, "type"), fmt::format("unknown component type {}{}", Quote(typeName),
                                                              DidYouMean(typeName, {names.begin(), names.end()})));
                return;
            }
            // The exact type has to match: a component of a class derived from the named one is
            // passed over. With several of the same type, the first is taken.
            for (const auto& c : object->components())
                if (std::type_index(typeid(*c)) == entry->type) {
                    target = c.get();
                    break;
                }
            if (!target) {
                Error(ref.path, fmt::format("wrong kind of reference: {} has no {}", described, typeName));
                return;
            }
        }
        if (!type.setRef(ref.field, target))
            Error(ref.path, fmt::format("wrong kind of reference: a {} cannot go in a field for {}", typeName, wanted));
        return;
    }
    // No type named: the object itself, else its first component that fits the field.
    if (type.setRef(ref.field, object)) return;
    // setRef doubles as the test: false means the candidate does not fit, so component order
    // decides when several would.
    for (const auto& c : object->components())
        if (type.setRef(ref.field, c.get())) return;
    Error(ref.path, fmt::format("wrong kind of reference: {} has no component that is a {}", described, wanted));
}

void ContentFile::CheckLater(Component& component, std::string path) {
    _checks.push_back({Ref<Component>(component), nullptr, std::move(path)});
}

// The asset is kept as a plain pointer and must stay alive until RunChecks. A component is kept as
// a Ref and may go away before that.
void ContentFile::CheckLater(Asset& asset, std::string path) { _checks.push_back({{}, &asset, std::move(path)}); }

namespace {

// Walks fields (into lists and records) for required references left empty.
class RequiredCheck final : public FieldVisitor {
public:
    RequiredCheck(ContentFile& file, std::string path) : _file(file), _path(std::move(path)) {}
    void Visit(std::string_view name, void* field, const FieldType& type, const FieldOptions& options) override {
        Check(JsonPath(_path, name), field, type, options);
    }

private:
    // List elements are checked with the list's own options, so in a required list each element
    // must be set; an empty list passes. Element 2 of _targets is reported at "_targets/2" below
    // the current path. A record gets a visitor of its own, whose fields come with their own
    // options.
    void Check(const std::string& path, void* field, const FieldType& type, const FieldOptions& options) {
        switch (type.kind) {
            case FieldKind::Ref:
                if (options.required && !type.getRef(field)) _file.Error(path, "required reference is missing");
                break;
            case FieldKind::Asset:
                if (options.required && !type.getAsset(field)) _file.Error(path, "required asset is missing");
                break;
            case FieldKind::List:
                for (size_t i = 0, n = type.size(field); i < n; ++i)
                    Check(JsonPath(path, i), type.at(field, i), *type.element, options);
                break;
            case FieldKind::Record: {
                RequiredCheck nested(_file, path);
                type.visitRecord(field, nested);
                break;
            }
            default: break;
        }
    }

    ContentFile& _file;
    std::string _path;
};

// A component's or asset's own errors, as content errors at the JSON path of the field named.
class FileContentCheck final : public ContentCheck {
public:
    FileContentCheck(ContentFile& file, const std::string& path) : _file(file), _path(path) {}
    void Error(std::string_view field, std::string message) override {
        // "_targets/2" is two steps of the path; "" is the component itself.
        std::string at = _path;
        // For "_targets/2" the first slash is at 8, giving the step "_targets"; start becomes 9,
        // no slash follows, so the end at 10 gives the step "2". Empty steps, as from a leading or
        // doubled slash, are skipped.
        for (size_t start = 0; start < field.size();) {
            const size_t slash = std::min(field.find('/', start), field.size());
            if (slash > start) at = JsonPath(at, field.substr(start, slash - start));
            start = slash + 1;
        }
        _file.Error(std::move(at), std::move(message));
    }

private:
    ContentFile& _file;
    // Bound to the path inside the _checks entry, so that entry must outlive this object.
    const std::string& _path;
};

}  // namespace

void ContentFile::RunChecks() {
    // Gives the identity of what an entry checks: the live component or the asset, and null once a
    // component is gone.
    auto owner = [](const Checked& c) -> const void* {
        if (Component* component = c.component.Get()) return component;
        return c.asset;
    };
    // An instance may override one component several times: it is checked once, as it ends up.
    std::unordered_map<const void*, size_t> lastRead;
    std::unordered_set<const void*> lacksRequired;
    // This pass runs over all entries before any content check starts, because the second pass
    // needs the final lastRead and lacksRequired.
    for (size_t i = 0; i < _checks.size(); ++i) {
        const Checked& c = _checks[i];
        const void* who = owner(c);
        if (!who) continue;  // the component went away while the file was read
        // count() includes dropped errors, so a change still shows after the list has reached its
        // cap.
        const size_t before = _errors.count();
        RequiredCheck check(*this, c.path);
        if (Component* component = c.component.Get()) component->Fields(check);
        else c.asset->Fields(check);
        if (_errors.count() != before) lacksRequired.insert(who);
        // Later entries overwrite earlier ones. For a component queued at 0 and 3 this ends as 3,
        // so the second pass skips entry 0 and checks it at the path of entry 3.
        lastRead[who] = i;
    }
    for (size_t i = 0; i < _checks.size(); ++i) {
        const Checked& c = _checks[i];
        const void* who = owner(c);
        if (!who || lastRead[who] != i || lacksRequired.count(who)) continue;
        Component* component = c.component.Get();
        FileContentCheck check(*this, c.path);
        // A check that throws is a fault in the component's code, but it must not stop the load.
        const auto typeName = [&] {
            return component ? std::string(component->TypeName()) : DisplayTypeName(typeid(*c.asset));
        };
        try {
            if (component) component->CheckContent(check);
            else c.asset->CheckContent(check);
        } catch (const std::exception& e) {
            Error(c.path, fmt::format("the content check of {} failed: {}", typeName(), e.what()));
        } catch (...) {
            Error(c.path, fmt::format("the content check of {} failed", typeName()));
        }
    }
    _checks.clear();
}

}  // namespace rb::content
