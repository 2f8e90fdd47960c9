// The game's feel over the game itself, from the game's own content folder, as a run places it: the
// boot scene hands over to the game scene and the feel layer lies beside it. A thumb steering the
// crosshair onto the attacking cars wins level 1 with every damaging hit ticked in its frame and
// every soldier's death confirmed in its frame, and the victory window then shows how it went; an
// idle player is felt being hit exactly when a shot lands; the pause menu's Restart brings the same
// level back through the level host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentNames.h"
#include "engine/content/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/combat/Bullet.h"
#include "game/combat/KillRecorder.h"
#include "game/combat/Weapon.h"
#include "game/core/Helper.h"
#include "game/core/Level.h"
#include "game/core/LevelManagerBase.h"
#include "game/core/LevelManagerController.h"
#include "game/core/MainController.h"
#include "game/core/SceneUI.h"
#include "game/core/VibrationHandler.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/VictoryWindow.h"
#include "game/enemies/Enemy.h"
#include "game/feel/CameraKick.h"
#include "game/feel/FeelSignals.h"
#include "game/feel/LevelStats.h"
#include "game/feel/LevelStatsView.h"
#include "game/feel/PauseController.h"
#include "game/feel/SoundBoard.h"
#include "game/player/Player.h"
#include "game/player/PlayerAim.h"
#include "game/road/CarPart.h"
#include "game/road/RoadCar.h"
#include "tests/game/feel/FeelWorld.h"
#include "tests/support/GameBoot.h"
#include "tests/support/ThumbOnTheCrosshair.h"

namespace rb {
namespace {

using test::RunWorld;

class FeelInTheGame : public test::GameBootTest {
protected:
    FeelInTheGame() { Random::Seed(11); }

    // The start screen of level 1 with the feel layer placed as the program places it, after the
    // first scene has loaded.
    void Boot() {
        ASSERT_TRUE(scenes.LoadScene(0).ok()) << "the boot scene did not load";
        ASSERT_NE(run.library.Instantiate("feel_layer"), nullptr) << "the feel layer did not load";
        ASSERT_TRUE(RunUntil([&] { return StartScreenUp(); }, 10.0f)) << "the start screen never came up";
        ASSERT_NE(PauseController::Current(), nullptr) << "the feel layer went with the boot scene";
    }

    PlayerAim& Aim() const { return RunWorld::Get<PlayerAim>(Level()->gameObject(), "Player"); }
    int Frame() const { return run.world.scene.time().frameCount; }
    int Played(FeelCue cue) const { return test::Played(run.world, cue, Frame()); }

    void TapToPlay() {
        run.Tap(*Ui().gameWindow().ActionToPlay());
        ASSERT_TRUE(RunUntil([&] { return Level()->LevelStarted; }, 2.0f)) << "the tap did not start the run";
    }

    test::ThumbOnTheCrosshair _thumb{run};
};

// What the fight told, frame by frame, heard beside the feel (the test's own listeners).
struct FightLog {
    std::set<int> hitFrames;       // a bullet of the player's damaged something
    std::vector<int> deathFrames;  // a soldier died (its own OnDeath)
    std::vector<BulletType> deathKinds;
    int shots = 0;
    int moneyAtStart = -1;
    int moneyAtEnd = -1;
};

TEST_F(FeelInTheGame, AWonLevelTicksEveryHitConfirmsEveryKillAndShowsItsStatsOnTheVictoryWindow) {
    Boot();
    FightLog log;
    std::vector<Enemy*> soldiers;
    Level()->gameObject().GetComponentsInChildren(soldiers, true);
    ASSERT_FALSE(soldiers.empty());
    for (Enemy* soldier : soldiers)
        soldier->OnDeath.Add(&log, [this, &log](IDamageable&, BulletType kind) {
            log.deathFrames.push_back(Frame());
            log.deathKinds.push_back(kind);
        });
    FeelSignals::PlayerShot.Add(&log, [this, &log](Bullet& bullet) {
        ++log.shots;
        bullet.OnHitDamageable.Add(&log, [this, &log](Bullet& b, BulletHitEventArgs) {
            b.OnHitDamageable.Remove(&log);
            log.hitFrames.insert(Frame());
        });
    });
    FeelSignals::LevelStarted.Add(&log, [&log, this] { log.moneyAtStart = run.Money(); });
    FeelSignals::LevelEnded.Add(&log, [&log, this](bool) { log.moneyAtEnd = run.Money(); });

    TapToPlay();
    ASSERT_GE(log.moneyAtStart, 0) << "the level's start was not told";
    std::set<int> tickFrames;
    int deathsChecked = 0;
    const double end = run.world.Now() + 150.0;
    while (run.world.Now() < end && !Clickable(Ui().victoryWindow()) && !Ui().losingWindow().IsShown()) {
        CarPart* target = test::ThumbOnTheCrosshair::NextTarget(Level()->gameObject());
        _thumb.Steer(Aim(), target ? &target->transform() : nullptr);
        if (Played(FeelCue::HitTick) > 0) tickFrames.insert(Frame());
        // Every death of this frame is confirmed in this frame, a head shot by its own ding.
        for (; deathsChecked < static_cast<int>(log.deathFrames.size()); ++deathsChecked) {
            ASSERT_EQ(log.deathFrames[static_cast<size_t>(deathsChecked)], Frame());
            const bool head = log.deathKinds[static_cast<size_t>(deathsChecked)] == BulletType::Headshot;
            EXPECT_GE(Played(head ? FeelCue::HeadShot : FeelCue::KillConfirm), 1)
                << "death " << deathsChecked << " in frame " << Frame() << " was not confirmed";
        }
    }
    ASSERT_TRUE(Clickable(Ui().victoryWindow())) << "the level was not won; player hit points "
                                                   << ThePlayer().CurrentHitPoints();
    FeelSignals::PlayerShot.Remove(&log);
    FeelSignals::LevelStarted.Remove(&log);
    FeelSignals::LevelEnded.Remove(&log);

    // The tick comes with a damaging hit and with nothing else: a shot that strays is silent. Hits
    // closer together than the tick's own spacing share one.
    ASSERT_FALSE(log.hitFrames.empty()) << "no shot of the player's hit anything";
    for (int frame : tickFrames) EXPECT_TRUE(log.hitFrames.count(frame)) << "a tick without a hit in frame " << frame;
    EXPECT_TRUE(tickFrames.count(*log.hitFrames.begin())) << "the first hit was not heard";
    EXPECT_GE(tickFrames.size() * 3, log.hitFrames.size()) << "hits went unheard";
    EXPECT_EQ(deathsChecked, static_cast<int>(soldiers.size())) << "every soldier of the level died";

    // How it went, as the victory window says it.
    const LevelStats& stats = *LevelStats::Current();
    const KillRecorder& recorder = *Level()->GetComponentInChildren<KillRecorder>(true);
    EXPECT_EQ(stats.kills(), recorder.KillCounter());
    EXPECT_EQ(stats.kills(), static_cast<int>(soldiers.size()));
    EXPECT_EQ(stats.headShots(), recorder.HeadShotCounter());
    EXPECT_EQ(stats.shots(), log.shots);
    EXPECT_GT(stats.hits(), 0);
    EXPECT_LE(stats.hits(), stats.shots());
    EXPECT_EQ(stats.moneyEarned(), log.moneyAtEnd - log.moneyAtStart);
    EXPECT_GT(stats.moneyEarned(), 0) << "kills pay";
    EXPECT_GT(stats.seconds(), 5.0f);
    EXPECT_FALSE(stats.running()) << "the level's end was not told";

    const LevelStatsView* view = Ui().victoryWindow().GetComponentInChildren<LevelStatsView>(true);
    ASSERT_NE(view, nullptr) << "no statistics on the victory window";
    EXPECT_TRUE(view->gameObject().activeInHierarchy());
    const Text& text = *view->GetComponentInChildren<Text>(true);
    EXPECT_EQ(text.text(), stats.Summary());
    EXPECT_NE(text.text().find("Kills " + std::to_string(stats.kills())), std::string::npos) << text.text();
}

TEST_F(FeelInTheGame, AnIdlePlayerFeelsEachHitInItsFrameAndNoMiss) {
    Boot();
    TapToPlay();
    const Player& player = ThePlayer();
    const CameraKick& kick = run.world.scene.System<CameraKick>();
    int told = 0;
    int toldThisFrame = 0;
    FeelSignals::PlayerDamaged.Add(&told, [&](int damage, BulletType) {
        EXPECT_GT(damage, 0);
        ++told;
        ++toldThisFrame;
    });
    int damagedFrames = 0;
    int enemyShots = 0;
    int hitPoints = player.CurrentHitPoints();
    const double end = run.world.Now() + 180.0;
    while (run.world.Now() < end && player.IsAlive()) {
        toldThisFrame = 0;
        run.world.Frame();
        enemyShots += Played(FeelCue::ShotEnemy);
        const bool damaged = player.CurrentHitPoints() < hitPoints;
        hitPoints = player.CurrentHitPoints();
        damagedFrames += damaged ? 1 : 0;
        EXPECT_EQ(toldThisFrame > 0, damaged) << "frame " << Frame();
        if (damaged) {
            EXPECT_TRUE(kick.punching()) << "no camera punch for the hit in frame " << Frame();
        }
    }
    ASSERT_FALSE(player.IsAlive()) << "the soldiers never shot the idle player down";
    EXPECT_GT(damagedFrames, 0);
    EXPECT_GT(enemyShots, told) << "the soldiers never missed";
    // A fallen player is shot at no more as far as the feel goes.
    const int atDeath = told;
    run.world.RunFor(2.0f);
    EXPECT_EQ(told, atDeath);
    FeelSignals::PlayerDamaged.Remove(&told);
    EXPECT_FALSE(LevelStats::Current()->running()) << "a lost level ends the statistics too";
}

TEST_F(FeelInTheGame, ThePauseMenusRestartBringsTheSameLevelBackThroughTheHost) {
    Boot();
    TapToPlay();
    run.world.RunFor(1.0f);
    const rb::Level* before = Level();
    const int index = Manager().CurrentLevelIndex();
    PauseController& pause = *PauseController::Current();
    pause.Pause();
    run.world.Frame();
    ASSERT_TRUE(pause.restartButton()->interactable()) << "Restart offered nobody to do it";
    run.Tap(*pause.restartButton());
    EXPECT_FALSE(pause.IsPaused());
    ASSERT_TRUE(RunUntil([&] { return Level() && Level() != before && Clickable(Ui().gameWindow()); }, 10.0f))
        << "no level came back";
    EXPECT_EQ(Manager().CurrentLevelIndex(), index) << "the same level";
    EXPECT_FALSE(Level()->LevelStarted) << "back at its start screen";
    EXPECT_EQ(run.world.scene.time().timeScale, 1.0f);
    int restarts = 0;
    for (const RecordingAnalytics::Event& e : run.analytics.events) restarts += e.name == "level_restart" ? 1 : 0;
    EXPECT_EQ(restarts, 1) << "the host's restart path tells the publisher";

    // Quit is still the program's to do.
    int quits = 0;
    pause.OnQuitRequested.Add(&quits, [&quits] { ++quits; });
    pause.Pause();
    run.world.Frame();
    run.Tap(*pause.quitButton());
    EXPECT_EQ(quits, 1);
    pause.OnQuitRequested.Remove(&quits);
}

}  // namespace
}  // namespace rb
