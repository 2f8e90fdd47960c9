#pragma once
// The host's three screens around the level: the in-game window (play control, caption, progress,
// restart), the victory window and the losing window. It turns their buttons into the host's events
// and shows the right window for each step of the level's life.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace rb {

class GameWindow;
class Level;
class LevelManagerController;
class LevelProgress;
class LosingWindow;
class VictoryWindow;

class SceneUI final : public Component {
public:
    Event<> OnTapToPlayClicked;
    Event<> OnRestartInGameClicked;
    Event<> OnRestartOnLoseClicked;
    Event<> OnContinueClicked;

    void Fields(FieldVisitor& v) override;

    // Hears the windows' buttons and the controller's manager; hides every window.
    void Init(LevelManagerController& levelManagerController);
    void ShowGameWindow();
    void HideGameWindow();
    void HideAll();

    GameWindow& gameWindow() const { return *_gameWindow; }
    VictoryWindow& victoryWindow() const { return *_victoryWindow; }
    LosingWindow& losingWindow() const { return *_losingWindow; }

private:
    void TapToPlay();
    void RestartInGame();
    void RestartOnLose();
    void Continue();
    void LevelLoaded();
    void LevelCompleted();
    void LevelNotPassed();
    void ProgressUpdated(LevelProgress progress);
    void StopListeningToProgress();

    Ref<GameWindow> _gameWindow;
    Ref<VictoryWindow> _victoryWindow;
    Ref<LosingWindow> _losingWindow;
    Ref<LevelManagerController> _levelManagerController;
    // The level whose progress the in-game window shows.
    Ref<Level> _progressSource;
};

}  // namespace rb
