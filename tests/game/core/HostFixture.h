#pragma once
// The level host as the game scene holds it (templates/run_host_game.json): the host object with its
// level managers, screens and fireworks, a holder for the levels, and two small levels of the run
// (won on the first tick of the run). The real loop, store in memory, recorded analytics, haptics
// and interstitials; a test taps the screens' real buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Advertising.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Level.h"
#include "game/core/LevelManagerBase.h"
#include "game/core/LevelManagerController.h"
#include "game/core/MainController.h"
#include "game/core/SceneUI.h"
#include "game/core/VibrationHandler.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/MyButton.h"
#include "game/economy/VictoryWindow.h"
#include "game/player/Player.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

class HostTest : public ::testing::Test {
protected:
    HostTest() { VibrationHandler::Instance(); }

    // Places the host and runs until its first level has said it is loaded.
    void Build(const std::string& name = "run_host_game") {
        host = &run.Place(name);
        main = host->GetComponent<MainController>();
        ui = host->GetComponent<SceneUI>();
        controller = host->GetComponent<LevelManagerController>();
        Manager().OnLevelLoaded.Add(host, [this] { ++_loads; });
        loadedFirst = RunUntilLoaded();
    }

    LevelManagerBase& Manager() const { return controller->Current(); }
    Level* CurrentLevel() const { return Manager().CurrentLevel.Get(); }
    std::string LevelName() const { return CurrentLevel() ? CurrentLevel()->gameObject().name() : "none"; }
    GameWindow& Game() const { return ui->gameWindow(); }
    VictoryWindow& Victory() const { return ui->victoryWindow(); }
    LosingWindow& Losing() const { return ui->losingWindow(); }
    static std::string Caption(const Component& window, const char* child) {
        return RunWorld::Get<Text>(window.gameObject(), child).text();
    }

    // Frames until the manager says a level is loaded (at most `limit` frames); false if it never does.
    bool RunUntilLoaded(int limit = 30) {
        const int before = _loads;
        for (int i = 0; i < limit; ++i) {
            run.world.Frame();
            if (_loads > before) return true;
        }
        return false;
    }

    // Frames until `done` holds, at most `seconds` of game time.
    template <class P>
    bool RunUntil(P done, float seconds = 5.0f) {
        const double until = run.world.Now() + seconds;
        while (run.world.Now() < until) {
            run.world.Frame();
            if (done()) return true;
        }
        return false;
    }

    static bool Clickable(const CanvasBasedWindow& w) {
        return w.IsShown() && w.canvasGroup()->interactable() && w.canvasGroup()->alpha() == 1.0f;
    }

    // The play control, tapped once the in-game window takes touches.
    void TapToPlay() {
        ASSERT_TRUE(RunUntil([&] { return Clickable(Game()); })) << "the in-game window never came up";
        run.Tap(*Game().ActionToPlay());
    }
    // Plays the loaded level (it has no waves) to its victory window.
    void Win() {
        TapToPlay();
        ASSERT_TRUE(RunUntil([&] { return Clickable(Victory()); })) << "no victory window for " << LevelName();
    }
    // Starts the run and kills the player: the losing window.
    void Lose() {
        TapToPlay();
        run.world.Frame();
        Player& player = RunWorld::Get<Player>(CurrentLevel()->gameObject(), "Player");
        player.TakeDamage(player.MaxHitPoints(), BulletType::EnemyBullet);
        ASSERT_TRUE(RunUntil([&] { return Clickable(Losing()); })) << "no losing window for " << LevelName();
    }
    void TapContinue() {
        run.Tap(*Victory().ContinueButton());
    }
    void TapRestartOnLose() { run.Tap(*Losing().RestartButton()); }

    int Store(const char* key, int fallback = -99) const { return run.store.GetInt(key, fallback); }
    int Played(const std::string& preset) const {
        int n = 0;
        for (const std::string& p : run.haptics.played) n += p == preset ? 1 : 0;
        return n;
    }

    // The publisher's level events, in order, as "name level [mode difficulty]".
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> out;
        for (const RecordingAnalytics::Event& e : run.analytics.events) {
            if (e.name == "tutoral") continue;
            std::string line = e.name;
            for (const AnalyticsParameter& p : e.parameters) {
                line += " " + p.name + "=";
                if (const auto* n = std::get_if<int32_t>(&p.value)) line += std::to_string(*n);
                else if (const auto* s = std::get_if<std::string>(&p.value)) line += *s;
            }
            out.push_back(line);
        }
        return out;
    }

    LogCapture log;
    RunWorld run;
    RecordingAdvertising ads;
    Advertising::Scope useAds{ads};
    GameObject* host = nullptr;
    MainController* main = nullptr;
    SceneUI* ui = nullptr;
    LevelManagerController* controller = nullptr;

    bool loadedFirst = false;

private:
    int _loads = 0;
};

}  // namespace rb::test
