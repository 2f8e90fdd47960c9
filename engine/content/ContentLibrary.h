#pragma once
// The scene's content: templates and settings assets read from the content folder, each loaded
// once and kept for the life of the scene. Templates are dormant object trees that code and
// scenes copy with Instantiate; assets are shared typed records (and, through resolvers, meshes
// and sprites). Reached as `scene.System<ContentLibrary>()`.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentErrors.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace rb {

class GameObject;
class Transform;

class ContentLibrary final : public SceneSystem {
public:
    explicit ContentLibrary(Scene& scene);
    ~ContentLibrary() override;

    // The content folder (DefaultContentFolder() unless set). Setting another one forgets what was
    // loaded and destroys the templates read so far; do it before content is used.
    const std::filesystem::path& folder() const { return _folder; }
    void SetFolder(std::filesystem::path folder);

    // The dormant root of templates/<name>.json, loaded the first time it is asked for. Null when
    // the template cannot be loaded or has errors; they are added to `errors` (or logged).
    GameObject* LoadTemplate(std::string_view name, ContentErrors& errors);
    GameObject* LoadTemplate(std::string_view name);
    // A live copy of the template (as Scene::Instantiate), or null with the errors logged.
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

    // The settings asset assets/<name>.json, loaded once; null when missing, of errors, or (typed
    // form) of another type.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, ContentErrors& errors);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        ContentErrors errors;
        auto asset = std::dynamic_pointer_cast<T>(LoadAsset(name, errors));
        LogErrors(errors);
        return asset;
    }
    // Any kind of asset by its reference key: Resolve("asset", "Rifle"), Resolve("mesh", "box").
    std::shared_ptr<Asset> Resolve(std::string_view kind, std::string_view name, ContentErrors& errors);
    // Shorthand for AssetRegistry::Instance().AddResolver.
    static void RegisterResolver(std::string kind, std::type_index type, AssetRegistry::Resolver resolve);

    // --- used by the loader: errors are reported at the referring file and JSON path ----------------
    struct Site {
        const std::string& file;
        const std::string& path;
    };
    // A template placed as an object of another file: a template that (through others) places
    // itself is an include cycle. The root comes back even when the template has errors (they are
    // added), so that what places it can still be checked.
    GameObject* IncludeTemplate(std::string_view name, ContentErrors& errors, const Site& site);
    // A template a field points at: one still being loaded (a template that spawns copies of
    // itself, a bullet whose settings name the bullet) is fine.
    GameObject* ReferenceTemplate(std::string_view name, ContentErrors& errors, const Site& site);
    std::shared_ptr<Asset> Resolve(std::string_view kind, std::string_view name, ContentErrors& errors,
                                   const Site& site);

    // The display path of a content file: <folder>/<relative>.
    std::string FilePath(std::string_view relative) const;
    static void LogErrors(const ContentErrors& errors);

private:
    enum class State { Loading, Ready, Failed, Missing };
    struct TemplateEntry {
        State state = State::Loading;
        Ref<GameObject> root;
        ContentErrors errors;
    };
    struct AssetEntry {
        State state = State::Loading;
        std::shared_ptr<Asset> asset;
        ContentErrors errors;
        std::string failure;  // resolvers: why the name is unknown
    };
    struct Loading {
        bool isTemplate;
        std::string name;
    };

    GameObject* Template(std::string_view name, ContentErrors& errors, const Site* site, bool include);
    void ReadTemplate(const std::string& name, TemplateEntry& entry);
    std::shared_ptr<Asset> Settings(std::string_view name, ContentErrors& errors, const Site* site);
    void ReadSettings(const std::string& name, AssetEntry& entry);
    std::string Cycle(std::string_view name, bool isTemplate) const;
    void Forget();

    std::filesystem::path _folder;
    std::map<std::string, TemplateEntry, std::less<>> _templates;
    std::map<std::string, AssetEntry, std::less<>> _assets;     // settings assets by name
    std::map<std::string, AssetEntry, std::less<>> _resolved;   // "kind:name"
    std::vector<Loading> _loading;                              // files being read, outermost first
};

}  // namespace rb
