#pragma once
// The game as a player starts it, from the game's own content folder: the tests of the real game
// load the boot scene and reach the host, its windows and the level it placed through here.
#include <gtest/gtest.h>

#include "engine/content/ContentNames.h"
#include "engine/content/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Level.h"
#include "game/core/LevelManagerBase.h"
#include "game/core/LevelManagerController.h"
#include "game/core/MainController.h"
#include "game/core/SceneUI.h"
#include "game/core/VibrationHandler.h"
#include "game/economy/CanvasBasedWindow.h"
#include "game/player/Player.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

class GameBootTest : public ::testing::Test {
protected:
    GameBootTest() {
        VibrationHandler::Instance();
        run.library.SetFolder(DefaultContentFolder());
    }

    // Frames until `done` holds (checked after each), at most `seconds` of game time.
    template <class P>
    bool RunUntil(P done, float seconds) {
        const double until = run.world.Now() + seconds;
        while (run.world.Now() < until) {
            run.world.Frame();
            if (done()) return true;
        }
        return false;
    }

    MainController* Host() const { return run.world.scene.FindObjectOfType<MainController>(); }
    SceneUI& Ui() const { return *Host()->GetComponent<SceneUI>(); }
    LevelManagerBase& Manager() const { return Host()->GetComponent<LevelManagerController>()->Current(); }
    rb::Level* Level() const { return Manager().CurrentLevel.Get(); }
    Player& ThePlayer() const { return RunWorld::Get<Player>(Level()->gameObject(), "Player"); }
    // The start screen (or any window) is up and takes touches.
    bool StartScreenUp() const { return Host() && Level() && Clickable(Ui().gameWindow()); }

    static bool Clickable(const CanvasBasedWindow& w) {
        return w.IsShown() && w.canvasGroup()->interactable() && w.canvasGroup()->alpha() == 1.0f;
    }

    RunWorld run;
    SceneManager& scenes = run.world.scene.System<SceneManager>();
};

}  // namespace rb::test
