#pragma once
// Levels kept as template objects: the current one is a copy created under a holder in the game
// scene, and loading the next destroys it first.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/LevelManagerBase.h"

namespace rb {

class Transform;

class TemplateBasedLevelManager final : public LevelManagerBase {
public:
    // The level templates in playing order, and the one a debug build plays instead.
    struct TemplatesContainer {
        std::vector<Ref<Level>> _levels;
        bool _useDebugLevel = false;
        Ref<Level> _debugLevel;

        void Fields(FieldVisitor& v);
    };

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    void LoadLevel() override;
    void LoadLevel(int index) override;
    void UnloadLevel() override;
    int LevelsCount() const override { return static_cast<int>(_templatesContainer._levels.size()); }

private:
    const Level* LaunchLevel(const std::string& name);

    Ref<Transform> _levelParent;
    TemplatesContainer _templatesContainer;
};

}  // namespace rb
