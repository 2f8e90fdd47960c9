/*
 * Settles on one level manager, template-based or scene-based, for the host to use. Awake lets the
 * launch settings override the way set in the content, and ChooseCurrent then finds or creates the
 * matching manager.
 */
#include "game/core/LevelManagerController.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LevelLaunch.h"
#include "game/core/SceneBasedLevelManager.h"
#include "game/core/TemplateBasedLevelManager.h"
#include "game/economy/WinLevelRewardCard.h"

namespace rb {

namespace {
const ComponentRegistration<LevelManagerController> kRegistration{"LevelManagerController"};
}

void LevelManagerController::Fields(FieldVisitor& v) {
    v("_baseType", _baseType);
    v("_winLevelRewardCard", _winLevelRewardCard);
    v("_templateBasedLevelManager", _templateBasedLevelManager);
    v("_sceneBasedLevelManager", _sceneBasedLevelManager);
}

void LevelManagerController::Awake() {
    if (const auto asked = LevelLaunch::Current().managerType) _baseType = *asked;
    BaseType = _baseType;
    ChooseCurrent();
}

void LevelManagerController::ChooseCurrent() {
    if (_baseType == LevelManagerBaseType::Templates) {
        // A manager assigned in the content is kept; one is added to this object only when the
        // field is empty.
        if (!_templateBasedLevelManager) _templateBasedLevelManager = &gameObject().AddComponent<TemplateBasedLevelManager>();
        _current = _templateBasedLevelManager.Get();
    } else {
        if (!_sceneBasedLevelManager) _sceneBasedLevelManager = &gameObject().AddComponent<SceneBasedLevelManager>();
        _current = _sceneBasedLevelManager.Get();
    }
}

void LevelManagerController::Initialize() {
    // Current() dereferences _current, so a manager has to be chosen before the host asks for it.
    if (!_current) ChooseCurrent();
    _current->SetWinLevelRewardCard(_winLevelRewardCard.Get());
}

}  // namespace rb
