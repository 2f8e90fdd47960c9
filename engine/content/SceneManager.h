#pragma once
// Loads content scenes into the world: the build list (scenes/index.json, index 0 the boot scene),
// loads by index or name that replace every loaded scene (objects marked DontDestroyOnLoad stay) or
// add to them, unloads, and loads spread over frames that report their progress once per frame.
// A scene with errors is reported and not entered. Reached as `scene.System<SceneManager>()`.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/core/SceneSystem.h"

namespace rb {

class ContentLibrary;
class GameObject;
class SceneBuild;

enum class LoadSceneMode {
    Single,    // replaces every loaded scene
    Additive,  // joins the loaded scenes
};

struct LoadedScene {
    int handle = 0;
    std::string name;
    int buildIndex = -1;  // -1: loaded by a name that is not in the build list
};

struct SceneLoadResult {
    int handle = 0;  // 0 when the scene was not loaded
    ContentErrors errors;
    bool ok() const { return handle != 0; }
};

// A load spread over frames. Progress rises from 0 to 1, reported once per frame; when done, the
// scene is entered (or not, with errors) and the completion callback runs.
class SceneLoadOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool succeeded() const { return _done && _result.ok(); }
    const SceneLoadResult& result() const { return _result; }
    const std::string& sceneName() const { return _name; }

private:
    friend class SceneManager;
    enum class Stage { Read, Build, Enter };
    Stage _stage = Stage::Read;
    std::string _name;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Single;
    std::unique_ptr<SceneBuild> _build;
    std::function<void(float)> _onProgress;
    std::function<void(const SceneLoadOperation&)> _onCompleted;
    SceneLoadResult _result;
    float _progress = 0.0f;
    bool _done = false;
};

class SceneManager final : public SceneSystem {
public:
    // The handle of roots that survived a replacing load (DontDestroyOnLoad).
    static constexpr int kDontDestroyOnLoadHandle = -1;

    explicit SceneManager(Scene& scene);
    ~SceneManager() override;

    // The scene names of scenes/index.json, read on first use (with the errors it has).
    const std::vector<std::string>& buildList();
    const ContentErrors& buildListErrors();
    // -1 when the name is not in the build list.
    int BuildIndexOf(std::string_view name);

    // Loads at once: when this returns the scene's objects have had Awake and OnEnable.
    SceneLoadResult LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    SceneLoadResult LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    // Starts a load that builds `objectsPerFrame()` objects a frame, in the frame's sequence phase
    // (where game code may run: it wakes the scene and calls back). Loads run one after another in
    // the order asked for.
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single,
        std::function<void(const SceneLoadOperation&)> onCompleted = {}, std::function<void(float)> onProgress = {});
    std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single,
        std::function<void(const SceneLoadOperation&)> onCompleted = {}, std::function<void(float)> onProgress = {});

    // Destroys the roots of a loaded scene (not those marked DontDestroyOnLoad). False when no
    // scene with that handle is loaded.
    bool UnloadScene(int handle);
    bool UnloadScene(std::string_view name);

    const std::vector<LoadedScene>& loadedScenes() const { return _loaded; }
    const LoadedScene* FindLoaded(std::string_view name) const;
    // The scene loaded last by a replacing load (else the first loaded); 0 when none is loaded.
    // Objects made by code belong to no loaded scene until tagged: `go.SetSceneHandle(handle)`.
    int activeScene() const { return _active; }
    std::vector<GameObject*> RootsOf(int handle) const;

    int objectsPerFrame() const { return _objectsPerFrame; }
    void SetObjectsPerFrame(int count) { _objectsPerFrame = count < 1 ? 1 : count; }

    ContentLibrary& library() const { return _library; }

private:
    void Arm();
    void Step();
    SceneLoadResult Enter(SceneBuild& build, const std::string& name, int buildIndex, LoadSceneMode mode);
    void ReplaceLoadedScenes();
    std::string BuildListFile() const;
    bool ResolveIndex(int buildIndex, std::string& name, ContentErrors& errors);
    void Complete(SceneLoadOperation& op);

    ContentLibrary& _library;
    std::vector<std::string> _buildList;
    ContentErrors _buildListErrors;
    bool _buildListRead = false;
    std::filesystem::path _buildListFolder;
    std::vector<LoadedScene> _loaded;
    std::deque<std::shared_ptr<SceneLoadOperation>> _pending;
    int _nextHandle = 1;
    int _active = 0;
    int _objectsPerFrame = 64;
    bool _armed = false;
};

}  // namespace rb
