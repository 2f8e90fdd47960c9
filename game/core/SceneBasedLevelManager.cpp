#include "game/core/SceneBasedLevelManager.h"

#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/Level.h"
#include "game/core/LevelLaunch.h"
#include "game/economy/Statistics.h"

namespace rb {

namespace {
const ComponentRegistration<SceneBasedLevelManager> kRegistration{"SceneBasedLevelManager"};
}

void SceneBasedLevelManager::ScenesContainer::Fields(FieldVisitor& v) {
    v("_scenes", _scenes);
    v("_useDebugScene", _useDebugScene);
    v("_debugScene", _debugScene);
}

void SceneBasedLevelManager::Fields(FieldVisitor& v) {
    LevelManagerBase::Fields(v);
    v("_scenesContainer", _scenesContainer);
}

void SceneBasedLevelManager::CheckContent(ContentCheck& check) const {
    check.NotEmpty("_scenesContainer/_scenes", _scenesContainer._scenes);
    if (_scenesContainer._useDebugScene && _scenesContainer._debugScene.empty())
        check.Error("_scenesContainer/_debugScene", "the debug scene is on but names no scene");
}

void SceneBasedLevelManager::LoadLevel() { LoadLevel(Statistics::CurrentLevelIndex()); }

void SceneBasedLevelManager::LoadLevel(int index) {
    UnloadLevel();
    _currentLevelIndex = IndexInList(index);
    // Put right in the store too, so that the counters go on from the level actually played.
    if (_currentLevelIndex != index) Statistics::SetCurrentLevelIndex(_currentLevelIndex);
    const std::string& asked = LevelLaunch::Current().debugLevel;
    if (asked.empty() && !_scenesContainer._useDebugScene && LevelsCount() == 0) {
        Log().error("{}: no level scene to load at index {}", gameObject().name(), _currentLevelIndex);
        return;
    }
    _currentSceneReference = !asked.empty()                  ? asked
                             : _scenesContainer._useDebugScene ? _scenesContainer._debugScene
                                                               : _scenesContainer._scenes[static_cast<size_t>(_currentLevelIndex)];
    const unsigned load = ++_loadNumber;
    Ref<SceneBasedLevelManager> self(*this);
    scene().System<SceneManager>().LoadSceneAsync(
        _currentSceneReference, LoadSceneMode::Additive,
        [self, load](const SceneLoadOperation& operation) {
            SceneBasedLevelManager* manager = self.Get();
            if (!manager) return;
            if (manager->_loadNumber == load) manager->SceneLoaded(operation);
            // Overtaken while it loaded: nobody plays it.
            else if (operation.succeeded()) manager->scene().System<SceneManager>().UnloadScene(operation.result().handle);
        },
        [](float progress) { OnSceneChangeProgressChanged.Raise(progress); });
}

void SceneBasedLevelManager::SceneLoaded(const SceneLoadOperation& operation) {
    Level* level = nullptr;
    if (operation.succeeded())
        for (GameObject* root : scene().System<SceneManager>().RootsOf(operation.result().handle))
            if ((level = root->GetComponentInChildren<Level>(true))) break;
    if (!level) {
        Log().error("{}", kNoLevelMessage);
        return;
    }
    ListenToEndings(*level);
    // Heard for its "loaded" as well: the windows and the start of the run wait for it, and the shop
    // and the reward card are wired then, as for a template level.
    WaitForLoaded(*level);
}

void SceneBasedLevelManager::UnloadLevel() {
    StopListening();
    CurrentLevel = nullptr;
    if (_currentSceneReference.empty()) return;
    ++_loadNumber;  // a load still under way is no longer the level
    scene().System<SceneManager>().UnloadScene(_currentSceneReference);
    _currentSceneReference.clear();
}

}  // namespace rb
