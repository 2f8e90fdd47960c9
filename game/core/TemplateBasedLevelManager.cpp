#include "game/core/TemplateBasedLevelManager.h"

#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/Level.h"
#include "game/core/LevelLaunch.h"
#include "game/economy/Statistics.h"

namespace rb {

namespace {
const ComponentRegistration<TemplateBasedLevelManager> kRegistration{"TemplateBasedLevelManager"};
}

void TemplateBasedLevelManager::TemplatesContainer::Fields(FieldVisitor& v) {
    v("_levels", _levels);
    v("_useDebugLevel", _useDebugLevel);
    v("_debugLevel", _debugLevel);
}

void TemplateBasedLevelManager::Fields(FieldVisitor& v) {
    LevelManagerBase::Fields(v);
    v("_levelParent", _levelParent, Required{});
    v("_templatesContainer", _templatesContainer);
}

void TemplateBasedLevelManager::CheckContent(ContentCheck& check) const {
    check.NotEmpty("_templatesContainer/_levels", _templatesContainer._levels);
    for (size_t i = 0; i < _templatesContainer._levels.size(); ++i)
        if (!_templatesContainer._levels[i])
            check.Error("_templatesContainer/_levels/" + std::to_string(i), "a level template is missing");
    if (_templatesContainer._useDebugLevel && !_templatesContainer._debugLevel)
        check.Error("_templatesContainer/_debugLevel", "the debug level is on but names no level template");
}

void TemplateBasedLevelManager::LoadLevel() { LoadLevel(Statistics::CurrentLevelIndex()); }

void TemplateBasedLevelManager::LoadLevel(int index) {
    // Gone before the next one wakes: what the new level looks for in the scene as it is created
    // (its road's cars, the turn piece's level) must find only its own.
    UnloadLevel();
    _currentLevelIndex = IndexInList(index);
    const Level* original = _templatesContainer._useDebugLevel ? _templatesContainer._debugLevel.Get()
                            : LevelsCount() > 0
                                ? _templatesContainer._levels[static_cast<size_t>(_currentLevelIndex)].Get()
                                : nullptr;
    if (const std::string& asked = LevelLaunch::Current().debugLevel; !asked.empty()) original = LaunchLevel(asked);
    // Content lists at least one level; a manager added by code without any has nothing to load.
    if (!original) {
        Log().error("{}: no level template to load at index {}", gameObject().name(), _currentLevelIndex);
        return;
    }
    Transform& holder = *_levelParent;
    GameObject& copy = scene().Instantiate(original->gameObject(), holder.position(), holder.rotation(), &holder);
    WaitForLoaded(*copy.GetComponent<Level>());
}

// The level template the command line names, in place of the saved one.
const Level* TemplateBasedLevelManager::LaunchLevel(const std::string& name) {
    ContentErrors errors;
    const GameObject* root = scene().System<ContentLibrary>().LoadTemplate(name, errors);
    const Level* level = root ? root->GetComponent<Level>() : nullptr;
    if (!level) Log().error("the debug level \"{}\" is not a level template{}", name, errors.empty() ? "" : ": " + errors.ToString());
    return level;
}

void TemplateBasedLevelManager::UnloadLevel() {
    StopListening();
    if (Level* level = CurrentLevel.Get()) scene().DestroyImmediate(level->gameObject());
    CurrentLevel = nullptr;
}

}  // namespace rb
