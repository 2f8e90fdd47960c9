/*
 * Loads templates and settings assets from JSON files on first request and answers later requests
 * from its maps, failures included. Template and Settings check the name, enter it as Loading
 * before its file is read, and afterwards copy the entry's errors to the caller. Reading parses
 * the file, fills the objects or the asset through a ContentFile, resolves references, runs the
 * checks and sets the final state. Files can name each other during this, so _loading holds the
 * chain of open files and is used to describe cycles. Other kinds of asset come from registered
 * resolvers and are cached by kind and name.
 */
#include "engine/content/ContentLibrary.h"

#include <fmt/format.h>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentNames.h"
#include "engine/content/FieldReader.h"
#include "engine/content/Json.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

using content::Json;
using content::Quote;

ContentLibrary::ContentLibrary(Scene& scene) : SceneSystem(scene), _folder(DefaultContentFolder()) {}

ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::SetFolder(std::filesystem::path folder) {
    // Functions further up the stack hold references to map entries while a file is read; clearing
    // the maps now would leave those dangling.
    if (!_loading.empty()) {
        Log().error("the content folder cannot change while content is being read");
        return;
    }
    Forget();
    _folder = std::move(folder);
}

void ContentLibrary::Forget() {
    // Template roots are scene objects and have to be destroyed by hand. Assets are shared
    // pointers, so whoever still holds one keeps it.
    for (auto& [name, entry] : _templates)
        if (GameObject* root = entry.root.Get()) scene().DestroyImmediate(*root);
    _templates.clear();
    _assets.clear();
    _resolved.clear();
}

std::string ContentLibrary::FilePath(std::string_view relative) const { return (_folder / relative).string(); }

void ContentLibrary::LogErrors(const ContentErrors& errors) {
    for (const ContentError& e : errors.all()) Log().error("{}", e.ToString());
    if (errors.count() > errors.all().size())
        Log().error("... and {} more content errors", errors.count() - errors.all().size());
}

void ContentLibrary::RegisterResolver(std::string kind, std::type_index type, AssetRegistry::Resolver resolve) {
    AssetRegistry::Instance().AddResolver(std::move(kind), type, std::move(resolve));
}

// Expects the name to be in the chain. With A, B and C open and B asked for again, A is skipped
// and the result is "B -> C -> B". Files of the other kind inside the loop are listed too.
std::string ContentLibrary::Cycle(std::string_view name, bool isTemplate) const {
    std::string s;
    bool inCycle = false;
    for (const Loading& l : _loading) {
        if (l.isTemplate == isTemplate && l.name == name) inCycle = true;
        if (!inCycle) continue;
        if (!s.empty()) s += " -> ";
        s += l.name;
    }
    return s + " -> " + std::string(name);
}

// --- templates -------------------------------------------------------------------------------------

GameObject* ContentLibrary::LoadTemplate(std::string_view name, ContentErrors& errors) {
    // Template may return a root that has errors or is still being built. Callers from outside get
    // it only once the state is Ready.
    GameObject* root = Template(name, errors, nullptr, false);
    auto it = _templates.find(name);
    return it != _templates.end() && it->second.state == State::Ready ? root : nullptr;
}

GameObject* ContentLibrary::LoadTemplate(std::string_view name) {
    ContentErrors errors;
    GameObject* root = LoadTemplate(name, errors);
    // The errors stay with the entry, so a failed template is logged again at each call.
    LogErrors(errors);
    return root;
}

GameObject* ContentLibrary::Instantiate(std::string_view templateName, Transform* parent) {
    GameObject* root = LoadTemplate(templateName);
    return root ? &scene().Instantiate(*root, parent) : nullptr;
}

GameObject* ContentLibrary::IncludeTemplate(std::string_view name, ContentErrors& errors, const Site& site) {
    return Template(name, errors, &site, true);
}

GameObject* ContentLibrary::ReferenceTemplate(std::string_view name, ContentErrors& errors, const Site& site) {
    return Template(name, errors, &site, false);
}

// site is null for requests made from code, and errors then name the template's own file.
// `include` tells a template placed as an object from one a field points at, which matters only
// while that template is still loading.
GameObject* ContentLibrary::Template(std::string_view name, ContentErrors& errors, const Site* site, bool include) {
    const std::string relative = "templates/" + std::string(name) + ".json";
    auto report = [&](std::string message) {
        if (site) errors.Add(site->file, site->path, std::move(message));
        else errors.Add(FilePath(relative), "", std::move(message));
    };
    // A bad name is turned away before any lookup, so it gets no entry and no file is opened for
    // it.
    if (!IsValidContentName(name)) {
        report(fmt::format("{} is not a usable template name (parts of letters, digits, ' ', '_', '-' and '.' "
                           "separated by '/')",
                           Quote(name)));
        return nullptr;
    }
    auto it = _templates.find(name);
    if (it == _templates.end()) {
        // Entered as Loading before the read, so a request for the same name from inside it finds
        // this entry instead of reading the file again. Nested reads may add entries meanwhile;
        // std::map keeps the references passed here valid.
        it = _templates.emplace(std::string(name), TemplateEntry{}).first;
        ReadTemplate(it->first, it->second);
    } else if (it->second.state == State::Loading) {
        if (include) {
            report("template include cycle: " + Cycle(name, true));
            return nullptr;
        }
        // A reference only needs the root to exist, not to be finished. Before the root is built
        // there is nothing to point at, so that is an error.
        if (!it->second.root) report("template " + Quote(name) + " is needed before it is built: " + Cycle(name, true));
        return it->second.root.Get();
    }
    TemplateEntry& entry = it->second;
    if (entry.state == State::Missing) {
        // A missing file is reported anew for each request, at the place that asked, and is not
        // kept in the entry's errors.
        report(fmt::format("no template {} (missing file {})", Quote(name), FilePath(relative)));
        return nullptr;
    }
    errors.Append(entry.errors);
    return entry.root.Get();
}

void ContentLibrary::ReadTemplate(const std::string& name, TemplateEntry& entry) {
    const std::string relative = "templates/" + name + ".json";
    const auto text = content::ReadText(_folder / relative);
    if (!text) {
        entry.state = State::Missing;
        return;
    }
    const std::string file = FilePath(relative);
    // Comes after the early return for a missing file, which would otherwise leave the name on the
    // chain.
    _loading.push_back({true, name});
    if (auto doc = content::ParseJson(*text, file, entry.errors)) {
        // Errors are written straight into the entry. Resolving references passes the same list to
        // the library, so errors of a referenced template land here as well and make this one
        // Failed.
        content::ContentFile reading(*this, file, entry.errors, true);
        std::vector<content::ObjectEntry> entries;
        content::ListEntries(reading, *doc, "", -1, 0, entries);
        {
            content::ObjectBuilder builder(reading, scene(), content::ObjectBuilder::Top::TemplateRoot);
            // Publishes the root while the state is still Loading, so that a file loaded from
            // within this one can refer back to it.
            builder.onTop = [&entry](GameObject& root) { entry.root.Reset(&root); };
            std::vector<GameObject*> built(entries.size(), nullptr);
            for (size_t i = 0; i < entries.size(); ++i) {
                const int parent = entries[i].parent;
                // A parent is an index into entries, negative for a top object, and must come
                // before its children. If entry 0 could not be built, its child 1 is skipped and
                // stays null, and so is a child 2 of entry 1.
                if (parent >= 0 && !built[static_cast<size_t>(parent)]) continue;
                built[i] = builder.Build(entries[i], parent >= 0 ? built[static_cast<size_t>(parent)] : nullptr);
            }
        }
        // Runs while the name is still on the chain, since resolving can load templates that lead
        // back to this one.
        reading.ResolveReferences();
        reading.RunChecks();
    }
    _loading.pop_back();
    // A Failed entry keeps its root, which Template still returns along with the errors.
    entry.state = entry.errors.empty() && entry.root ? State::Ready : State::Failed;
}

// --- assets ----------------------------------------------------------------------------------------

std::shared_ptr<Asset> ContentLibrary::LoadAsset(std::string_view name, ContentErrors& errors) {
    // As with templates, Settings may return an asset with errors or one still being read, and
    // only a Ready one is passed on.
    std::shared_ptr<Asset> asset = Settings(name, errors, nullptr);
    auto it = _assets.find(name);
    return it != _assets.end() && it->second.state == State::Ready ? asset : nullptr;
}

std::shared_ptr<Asset> ContentLibrary::Resolve(std::string_view kind, std::string_view name, ContentErrors& errors) {
    if (kind == AssetRegistry::kSettingsKind) return Settings(name, errors, nullptr);
    // Site holds references, so both strings need to be named locals that outlive the call. No
    // file refers to the asset here, so errors name the content folder.
    const std::string file = _folder.string();
    const std::string path;
    const Site site{file, path};
    return Resolve(kind, name, errors, site);
}

std::shared_ptr<Asset> ContentLibrary::Settings(std::string_view name, ContentErrors& errors, const Site* site) {
    const std::string relative = "assets/" + std::string(name) + ".json";
    auto report = [&](std::string message) {
        if (site) errors.Add(site->file, site->path, std::move(message));
        else errors.Add(FilePath(relative), "", std::move(message));
    };
    if (!IsValidAssetName(name)) {
        report(fmt::format("{} is not a usable asset name: letters, digits, '_' and '-' only (it is part of saved keys)",
                           Quote(name)));
        return nullptr;
    }
    auto it = _assets.find(name);
    if (it == _assets.end()) {
        it = _assets.emplace(std::string(name), AssetEntry{}).first;
        ReadSettings(it->first, it->second);
    } else if (it->second.state == State::Loading) {
        // Through a template (a bullet naming its own settings) the loop is only references; asset
        // to asset directly it would be settings made of themselves.
        bool throughTemplate = false, seen = false;
        // Only what was opened after this asset counts. With asset Rifle and template Bullet open,
        // asking for Rifle again is allowed; with assets Rifle and Scope open it is a cycle, and a
        // template opened before Rifle changes nothing.
        for (const Loading& l : _loading) {
            if (!l.isTemplate && l.name == name) seen = true;
            else if (seen && l.isTemplate) throughTemplate = true;
        }
        if (!throughTemplate) {
            report("asset reference cycle: " + Cycle(name, false));
            return nullptr;
        }
        // The asset is created before its fields are read, so the pointer is set, but its fields
        // may not be filled yet.
        return it->second.asset;
    }
    AssetEntry& entry = it->second;
    if (entry.state == State::Missing) {
        report(fmt::format("no asset {} (missing file {})", Quote(name), FilePath(relative)));
        return nullptr;
    }
    errors.Append(entry.errors);
    return entry.asset;
}

void ContentLibrary::ReadSettings(const std::string& name, AssetEntry& entry) {
    const std::string relative = "assets/" + name + ".json";
    const auto text = content::ReadText(_folder / relative);
    if (!text) {
        entry.state = State::Missing;
        return;
    }
    const std::string file = FilePath(relative);
    _loading.push_back({false, name});
    if (auto doc = content::ParseJson(*text, file, entry.errors)) {
        const auto type = doc->is_object() ? doc->find("type") : doc->end();
        // The order of these tests matters: the type is read as a string only after the document
        // is known to be an object and the type a string.
        if (!doc->is_object()) {
            entry.errors.Add(file, "", "a settings asset is one object: {\"type\": \"BulletData\", ...fields}");
        } else if (type == doc->end() || !type->is_string()) {
            entry.errors.Add(file, "/type", "a settings asset needs a \"type\": the name of its asset type");
        } else if (const auto* assetType = AssetRegistry::Instance().FindType(type->get_ref<const std::string&>());
                   !assetType) {
            const auto names = AssetRegistry::Instance().TypeNames();
            entry.errors.Add(file, "/type",
                             fmt::format("unknown asset type {}{}", Quote(type->get_ref<const std::string&>()),
                                         DidYouMean(type->get_ref<const std::string&>(), {names.begin(), names.end()})));
        } else {
            // Stored in the entry before any field is read, so a template loaded on the way can
            // already point back at this asset.
            entry.asset = assetType->create();
            entry.asset->SetName(name);
            content::ContentFile reading(*this, file, entry.errors, false);
            content::FieldReader reader(reading, *doc, "", assetType->name, false, {"type"});
            entry.asset->Fields(reader);
            reader.Finish();
            reading.ResolveReferences();
            // The entry owns the asset, which keeps the plain pointer in the queue valid until
            // RunChecks. The empty path stands for the root of the file.
            reading.CheckLater(*entry.asset, "");
            reading.RunChecks();
        }
    }
    _loading.pop_back();
    // An asset with errors stays in the entry: Settings returns it with those errors, while
    // LoadAsset holds it back.
    entry.state = entry.errors.empty() && entry.asset ? State::Ready : State::Failed;
}

std::shared_ptr<Asset> ContentLibrary::Resolve(std::string_view kind, std::string_view name, ContentErrors& errors,
                                               const Site& site) {
    // Settings assets have their own map and cycle test, so they never reach the resolver cache
    // below.
    if (kind == AssetRegistry::kSettingsKind) return Settings(name, errors, &site);
    const auto* resolver = AssetRegistry::Instance().FindResolver(kind);
    if (!resolver) {
        const auto kinds = AssetRegistry::Instance().Kinds();
        errors.Add(site.file, site.path,
                   fmt::format("unknown kind of asset {} (kinds: {}){}", Quote(kind), JoinNames(kinds),
                               DidYouMean(kind, {kinds.begin(), kinds.end()})));
        return nullptr;
    }
    // The kind is part of the key, so a mesh and a sprite both named "box" stay apart, the mesh as
    // "mesh:box".
    const std::string key = std::string(kind) + ':' + std::string(name);
    auto it = _resolved.find(key);
    if (it == _resolved.end()) {
        // Built locally and stored only after the resolver has returned, so this map holds no
        // entry in state Loading.
        AssetEntry entry;
        std::string failure;
        try {
            entry.asset = resolver->resolve(name, _folder, failure);
        } catch (const std::exception& e) {
            // An exception counts as a failed lookup, with its text as the reason.
            entry.asset = nullptr;
            failure = e.what();
        }
        if (entry.asset) {
            // A name the resolver gave the asset is kept; otherwise it gets the requested one.
            if (entry.asset->name().empty()) entry.asset->SetName(std::string(name));
            entry.state = State::Ready;
        } else {
            // Failures are cached as well: the resolver is not asked again for this key until
            // Forget, and the stored reason is reported at each place that refers to it.
            entry.state = State::Failed;
            entry.failure = failure.empty() ? "it cannot be found" : failure;
        }
        it = _resolved.emplace(key, std::move(entry)).first;
    }
    if (it->second.state != State::Ready) {
        errors.Add(site.file, site.path, fmt::format("no {} {}: {}", kind, Quote(name), it->second.failure));
        return nullptr;
    }
    return it->second.asset;
}

}  // namespace rb
