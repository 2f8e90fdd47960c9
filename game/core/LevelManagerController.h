#pragma once
// Picks how the game scene keeps its levels (templates or scenes) and hands the host the manager
// for that way, with the victory window's reward card.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/LevelManagerBaseType.h"

namespace rb {

class LevelManagerBase;
class SceneBasedLevelManager;
class TemplateBasedLevelManager;
class WinLevelRewardCard;

class LevelManagerController final : public Component {
public:
    // The way recorded last by any controller.
    static inline LevelManagerBaseType BaseType = LevelManagerBaseType::Templates;

    void Fields(FieldVisitor& v) override;

    // Makes sure a manager is in use and gives it the reward card.
    void Initialize();
    // The manager in use.
    LevelManagerBase& Current() const { return *_current; }

protected:
    void Awake() override;

private:
    void ChooseCurrent();

    LevelManagerBaseType _baseType = LevelManagerBaseType::Templates;
    Ref<WinLevelRewardCard> _winLevelRewardCard;
    Ref<TemplateBasedLevelManager> _templateBasedLevelManager;
    Ref<SceneBasedLevelManager> _sceneBasedLevelManager;
    Ref<LevelManagerBase> _current;
};

}  // namespace rb
