#pragma once
// Levels kept as scenes of their own: the current one is loaded beside the game scene over a few
// frames, reporting its progress, and unloaded before the next.
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "game/core/LevelManagerBase.h"

namespace rb {

class SceneLoadOperation;

class SceneBasedLevelManager final : public LevelManagerBase {
public:
    // The log line for a loaded scene that holds no level.
    static constexpr const char* kNoLevelMessage = "Не найден компонент Level на подгружаемой сцене.";

    // The level scenes in playing order (by their names in the build list), and the one a debug
    // build plays instead.
    struct ScenesContainer {
        std::vector<std::string> _scenes;
        bool _useDebugScene = false;
        std::string _debugScene;

        void Fields(FieldVisitor& v);
    };

    // How far the level scene being loaded is, 0 to 1, once per frame while it loads.
    static inline Event<float> OnSceneChangeProgressChanged;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    void LoadLevel() override;
    void LoadLevel(int index) override;
    void UnloadLevel() override;
    int LevelsCount() const override { return static_cast<int>(_scenesContainer._scenes.size()); }

    // The scene loaded now (or being loaded); empty when none is.
    const std::string& currentSceneReference() const { return _currentSceneReference; }

private:
    void SceneLoaded(const SceneLoadOperation& operation);

    ScenesContainer _scenesContainer;
    std::string _currentSceneReference;
    // Counts loads: a load overtaken by a later one is not entered as the level.
    unsigned _loadNumber = 0;
};

}  // namespace rb
