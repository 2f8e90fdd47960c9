/*
 * Turns a scene name or build index into tagged roots in the world and keeps the list of what is
 * loaded. Immediate and asynchronous loads both drive a SceneBuild and end in Enter, which reports
 * the build's errors or gives the scene a new handle and activates it. Asynchronous loads wait in
 * _pending, where Step moves only the front one forward, one step per frame. Unloading goes by
 * handle: roots carrying it are destroyed or set aside. _loaded and _active are updated before
 * objects are destroyed or woken, so game code called from there finds them up to date.
 */
#include "engine/content/SceneManager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentNames.h"
#include "engine/content/Json.h"
#include "engine/content/SceneBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

using content::Json;
using content::Quote;

SceneManager::SceneManager(Scene& scene) : SceneSystem(scene), _library(scene.System<ContentLibrary>()) {}

SceneManager::~SceneManager() {
    // Callers may hold these operations longer than the manager lives, so the builds, which were
    // given a reference to the library, end here.
    for (auto& op : _pending) op->_build.reset();
}

// --- build list --------------------------------------------------------------------------------------

std::string SceneManager::BuildListFile() const { return _library.FilePath("scenes/index.json"); }

const std::vector<std::string>& SceneManager::buildList() {
    // Read again when the library reads from another folder.
    if (_buildListRead && _buildListFolder == _library.folder()) return _buildList;
    // Set before reading, so a missing or broken file is not read again until the folder changes.
    _buildListRead = true;
    _buildListFolder = _library.folder();
    _buildList.clear();
    _buildListErrors.Clear();
    const std::string file = BuildListFile();
    const auto text = content::ReadText(_library.folder() / "scenes" / "index.json");
    if (!text) {
        _buildListErrors.Add(file, "", "missing file: the build list {\"scenes\": [\"boot\", ...]}");
    } else if (auto doc = content::ParseJson(*text, file, _buildListErrors)) {
        // Only an object can be searched by key; for other documents end() stands in and the test
        // below rejects them.
        auto scenes = doc->is_object() ? doc->find("scenes") : doc->end();
        if (!doc->is_object() || scenes == doc->end() || !scenes->is_array()) {
            _buildListErrors.Add(file, doc->is_object() ? "/scenes" : "",
                                 "expected {\"scenes\": [\"boot\", ...]}: the scene names in build order");
        } else {
            for (auto it = doc->begin(); it != doc->end(); ++it)
                if (it.key() != "scenes")
                    _buildListErrors.Add(file, content::JsonPath("", it.key()),
                                         fmt::format("unknown key {} of the build list", Quote(it.key())));
            // A bad or repeated name takes no index: ["boot", "boot", "city"] gives boot 0 and
            // city 1, with an error for entry 1.
            for (size_t i = 0; i < scenes->size(); ++i) {
                const Json& name = (*scenes)[i];
                const std::string at = content::JsonPath("/scenes", i);
                if (!name.is_string() || !IsValidContentName(name.get_ref<const std::string&>())) {
                    _buildListErrors.Add(file, at, fmt::format("expected a scene name, got {}", content::Describe(name)));
                    continue;
                }
                const std::string& s = name.get_ref<const std::string&>();
                if (std::find(_buildList.begin(), _buildList.end(), s) != _buildList.end()) {
                    _buildListErrors.Add(file, at, fmt::format("{} is listed twice", Quote(s)));
                    continue;
                }
                std::error_code ec;
                if (!std::filesystem::is_regular_file(_library.folder() / "scenes" / (s + ".json"), ec))
                    _buildListErrors.Add(file, at, fmt::format("no scene {} (missing file {})", Quote(s),
                                                               _library.FilePath("scenes/" + s + ".json")));
                // A name whose file is missing keeps its place, so the indices after it do not
                // shift.
                _buildList.push_back(s);
            }
            if (scenes->empty()) _buildListErrors.Add(file, "/scenes", "the build list is empty: index 0 is the boot scene");
        }
    }
    return _buildList;
}

// Goes through buildList() first, so the errors belong to the folder in use now.
const ContentErrors& SceneManager::buildListErrors() {
    buildList();
    return _buildListErrors;
}

int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& list = buildList();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool SceneManager::ResolveIndex(int buildIndex, std::string& name, ContentErrors& errors) {
    const auto& list = buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        errors.Add(BuildListFile(), "/scenes",
                   fmt::format("no scene at build index {} (the build list has {})", buildIndex, list.size()));
        // The list's own errors may explain why the index is absent, as when the file could not be
        // parsed.
        errors.Append(_buildListErrors);
        return false;
    }
    name = list[static_cast<size_t>(buildIndex)];
    return true;
}

// --- loading -----------------------------------------------------------------------------------------

SceneLoadResult SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name;
    SceneLoadResult result;
    if (!ResolveIndex(buildIndex, name, result.errors)) {
        ContentLibrary::LogErrors(result.errors);
        return result;
    }
    return LoadScene(name, mode);
}

SceneLoadResult SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    SceneBuild build(_library, std::string(name));
    // The int maximum lets one call build everything. When Begin fails this is skipped, but Finish
    // still runs and Enter finds the errors.
    if (build.Begin()) build.BuildSome(std::numeric_limits<int>::max());
    build.Finish();
    return Enter(build, std::string(name), BuildIndexOf(name), mode);
}

SceneLoadResult SceneManager::Enter(SceneBuild& build, const std::string& name, int buildIndex, LoadSceneMode mode) {
    SceneLoadResult result;
    // Checked before anything is touched, so a failed load leaves the loaded scenes as they were,
    // even in Single mode.
    if (!build.errors().empty()) {
        result.errors = build.errors();
        ContentLibrary::LogErrors(result.errors);
        Log().error("scene {} was not loaded: it has {} content error{}", Quote(name), result.errors.count(),
                    result.errors.count() == 1 ? "" : "s");
        build.Discard();
        return result;
    }
    // Handles count up from 1, which leaves 0 to mean none and -1 to mark surviving roots.
    const int handle = _nextHandle++;
    if (mode == LoadSceneMode::Single) {
        ReplaceLoadedScenes();
        _active = handle;
    } else if (_active == 0) {
        // An additive load becomes the active scene only when there was none.
        _active = handle;
    }
    // Listed before Activate, so code woken by it already finds its scene among the loaded ones.
    _loaded.push_back({handle, name, buildIndex});
    result.handle = handle;
    build.Activate(handle);
    return result;
}

std::vector<GameObject*> SceneManager::RootsOf(int handle) const {
    std::vector<GameObject*> roots;
    for (GameObject* root : scene().roots())
        if (root->sceneHandle() == handle) roots.push_back(root);
    return roots;
}

namespace {
// Destroys the roots tagged with one of `handles`; those marked to survive loads move aside.
void DestroyRoots(Scene& scene, const std::vector<int>& handles) {
    // Gathered first, because destroying a root could change the list that the loop walks.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* root : scene.roots())
        if (std::find(handles.begin(), handles.end(), root->sceneHandle()) != handles.end()) doomed.emplace_back(*root);
    // By reference: an OnDestroy may take other roots with it.
    for (const Ref<GameObject>& ref : doomed) {
        GameObject* root = ref.Get();
        if (!root) continue;
        // Loaded handles start at 1, so a root retagged with -1 is not matched by later loads or
        // unloads.
        if (root->dontDestroyOnLoad()) root->SetSceneHandle(SceneManager::kDontDestroyOnLoadHandle);
        else scene.DestroyImmediate(*root);
    }
}
}  // namespace

// Sets the handles aside and empties the list before destroying, so an OnDestroy sees no scene as
// loaded. Roots with other handles, such as untagged ones made by code, stay.
void SceneManager::ReplaceLoadedScenes() {
    std::vector<int> handles;
    for (const LoadedScene& s : _loaded) handles.push_back(s.handle);
    _loaded.clear();
    _active = 0;
    DestroyRoots(scene(), handles);
}

bool SceneManager::UnloadScene(int handle) {
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const LoadedScene& s) { return s.handle == handle; });
    if (it == _loaded.end()) return false;
    _loaded.erase(it);
    // With scenes 3 and 5 loaded and 3 active, unloading 3 makes 5 active; unloading 5 as well
    // leaves 0.
    if (_active == handle) _active = _loaded.empty() ? 0 : _loaded.front().handle;
    DestroyRoots(scene(), {handle});
    return true;
}

// When one name is loaded twice, this unloads the copy that was loaded first.
bool SceneManager::UnloadScene(std::string_view name) {
    const LoadedScene* loaded = FindLoaded(name);
    return loaded && UnloadScene(loaded->handle);
}

const LoadedScene* SceneManager::FindLoaded(std::string_view name) const {
    for (const LoadedScene& s : _loaded)
        if (s.name == name) return &s;
    return nullptr;
}

// --- loading over frames -----------------------------------------------------------------------------

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(
    std::string_view name, LoadSceneMode mode, std::function<void(const SceneLoadOperation&)> onCompleted,
    std::function<void(float)> onProgress) {
    // No build stage runs here: a scene that cannot be loaded reports it later, from Step.
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = std::string(name);
    op->_buildIndex = BuildIndexOf(name);
    op->_mode = mode;
    op->_onCompleted = std::move(onCompleted);
    op->_onProgress = std::move(onProgress);
    op->_build = std::make_unique<SceneBuild>(_library, op->_name);
    _pending.push_back(op);
    Arm();
    return op;
}

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(
    int buildIndex, LoadSceneMode mode, std::function<void(const SceneLoadOperation&)> onCompleted,
    std::function<void(float)> onProgress) {
    std::string name;
    ContentErrors errors;
    if (ResolveIndex(buildIndex, name, errors))
        return LoadSceneAsync(name, mode, std::move(onCompleted), std::move(onProgress));
    // Fails at the end of the frame like any other load, so callers see one behaviour.
    auto op = std::make_shared<SceneLoadOperation>();
    // There is no name to show, so index 9 appears as "#9".
    op->_name = "#" + std::to_string(buildIndex);
    op->_buildIndex = buildIndex;
    op->_mode = mode;
    op->_onCompleted = std::move(onCompleted);
    op->_onProgress = std::move(onProgress);
    // _build stays null, which tells Step that the load has already failed with these errors.
    op->_result.errors = std::move(errors);
    _pending.push_back(op);
    Arm();
    return op;
}

// The work of a frame runs as a delayed call (phase 4) rather than from a system hook: waking a scene
// and the callbacks run game code, which may make engine systems while the frame loop walks them.
void SceneManager::Arm() {
    // One queued call serves the whole queue; a second would advance the front load twice in a
    // frame.
    if (_armed) return;
    _armed = true;
    scene().sequences().Invoke(nullptr, 0.0f, [this] { Step(); });
}

void SceneManager::Step() {
    // Cleared first, so a load requested by a callback below can queue the next step; the Arm at
    // the end then does nothing.
    _armed = false;
    if (_pending.empty()) return;
    std::shared_ptr<SceneLoadOperation> op = _pending.front();
    if (!op->_build) {
        ContentLibrary::LogErrors(op->_result.errors);
        op->_done = true;
    } else {
        SceneBuild& build = *op->_build;
        using Stage = SceneLoadOperation::Stage;
        bool enter = false;
        // If BuildSome reports the end on its third call, the load takes five frames: one to read,
        // three to build, one to enter.
        switch (op->_stage) {
            case Stage::Read:
                op->_stage = Stage::Build;
                enter = !build.Begin();  // nothing to build: it fails at once
                break;
            case Stage::Build:
                if (build.BuildSome(_objectsPerFrame)) op->_stage = Stage::Enter;  // entered next frame
                break;
            case Stage::Enter: enter = true; break;
        }
        if (enter) {
            build.Finish();
            op->_result = Enter(build, op->_name, op->_buildIndex, op->_mode);
            op->_done = true;
        }
    }
    // A failed load also ends at 1. _done is tested first because a load that failed by index has
    // no build to ask.
    op->_progress = op->_done ? 1.0f : op->_build->progress();

    // Once per frame for every load still waiting (those queued behind the first stay at 0).
    for (size_t i = 0; i < _pending.size(); ++i) {
        // Walked by index and with a shared copy, since a progress callback may add loads to the
        // deque.
        std::shared_ptr<SceneLoadOperation> p = _pending[i];
        if (p->_onProgress) p->_onProgress(p->_progress);
    }
    // Runs after the progress callbacks, so a listener hears 1 before it hears of completion.
    if (op->_done) Complete(*op);
    if (!_pending.empty()) Arm();  // again next frame
}

void SceneManager::Complete(SceneLoadOperation& op) {
    auto it = std::find_if(_pending.begin(), _pending.end(), [&](const auto& p) { return p.get() == &op; });
    // Keeps the object behind op alive past the erase, until its callback has returned.
    std::shared_ptr<SceneLoadOperation> keep = *it;
    _pending.erase(it);
    op._build.reset();
    if (op._onCompleted) op._onCompleted(op);
}

}  // namespace rb
