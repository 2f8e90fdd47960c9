// How the level went: counted from the run's signals and the money that came in, for one level
// only, in game time; an accuracy that never divides by nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/ui/Text.h"
#include "game/combat/RifleBullet.h"
#include "game/economy/VictoryWindow.h"
#include "game/feel/FeelSignals.h"
#include "game/feel/LevelStats.h"
#include "game/feel/LevelStatsView.h"
#include "tests/game/feel/FeelWorld.h"

namespace rb {
namespace {

using test::FeelWorld;

struct LevelStatsTest : ::testing::Test {
    FeelWorld f;
    LevelStats& stats = *LevelStats::Current();
    Bullet& bullet = f.world.Create("Bullet").AddComponent<RifleBullet>();

    // A shot of the player, and whether it damaged something (as the bullet tells its listeners).
    void Shot(bool hit) {
        FeelSignals::PlayerShot.Raise(bullet);
        if (hit) bullet.OnHitDamageable.Raise(bullet, BulletHitEventArgs(40, 10));
        bullet.OnHitDamageable.Clear();  // back in its pool
    }
};

TEST_F(LevelStatsTest, AccuracyWithNoShotsReadsZeroNotNaN) {
    FeelSignals::LevelStarted.Raise();
    EXPECT_EQ(stats.shots(), 0);
    EXPECT_EQ(stats.Accuracy(), 0.0f);
    EXPECT_FALSE(std::isnan(stats.Accuracy()));
    EXPECT_NE(stats.Summary().find("Accuracy 0 %"), std::string::npos) << stats.Summary();
}

TEST_F(LevelStatsTest, ShotsHitsKillsHeadShotsAndMoneyOfOneLevel) {
    Shot(true);  // before the level: not counted
    FeelSignals::LevelStarted.Raise();
    for (bool hit : {true, false, true, true, false, false, true, false}) Shot(hit);
    // A shell's blast reports each target it damaged: still one hit of one shot.
    FeelSignals::PlayerShot.Raise(bullet);
    bullet.OnHitDamageable.Raise(bullet, BulletHitEventArgs(0, 50));
    bullet.OnHitDamageable.Raise(bullet, BulletHitEventArgs(0, 50));
    bullet.OnHitDamageable.Clear();
    for (BulletType kind : {BulletType::Headshot, BulletType::Rifle, BulletType::Headshot}) FeelSignals::EnemyKilled.Raise(kind);
    ResourceHandler::AddResource(Enums::ResourceType::Money, 30, false, Vector3(0.0f));
    ResourceHandler::AddResource(Enums::ResourceType::Money, 45, false, Vector3(0.0f));
    ResourceHandler::TrySubtractResource(Enums::ResourceType::Money, 20, false);  // spending is not earning

    EXPECT_EQ(stats.shots(), 9);
    EXPECT_EQ(stats.hits(), 5);
    EXPECT_NEAR(stats.Accuracy(), 5.0f / 9.0f, 1e-6f);
    EXPECT_EQ(stats.kills(), 3);
    EXPECT_EQ(stats.headShots(), 2);
    EXPECT_EQ(stats.moneyEarned(), 75);

    FeelSignals::LevelEnded.Raise(true);
    Shot(true);
    ResourceHandler::AddResource(Enums::ResourceType::Money, 100, false, Vector3(0.0f));  // the level's reward screen
    EXPECT_EQ(stats.shots(), 9) << "counting stops with the level";
    EXPECT_EQ(stats.moneyEarned(), 75);

    FeelSignals::LevelStarted.Raise();
    EXPECT_EQ(stats.kills(), 0) << "the next level starts from nothing";
    EXPECT_EQ(stats.moneyEarned(), 0);
}

TEST_F(LevelStatsTest, TheTimeIsGameTimeAndThePauseDoesNotCount) {
    FeelSignals::LevelStarted.Raise();
    f.world.RunFor(2.0f);
    f.pause().Pause();
    f.world.RunFor(5.0f);
    f.pause().Resume();
    f.world.RunFor(1.0f);
    FeelSignals::LevelEnded.Raise(true);
    f.world.RunFor(1.0f);
    EXPECT_NEAR(stats.seconds(), 3.0f, 0.05f);
    EXPECT_NE(stats.Summary().find("Time 0:03"), std::string::npos) << stats.Summary();
}

TEST_F(LevelStatsTest, TheVictoryWindowShowsTheSummaryWhenItComesUp) {
    ContentErrors errors;
    GameObject* original = f.world.scene.System<ContentLibrary>().LoadTemplate("economy_victory_window", errors);
    ASSERT_NE(original, nullptr) << errors.ToString();
    VictoryWindow& window = *f.world.scene.Instantiate(*original).GetComponent<VictoryWindow>();
    window.Enable(false, 0.0f, 0.0f);  // hidden until the level is won, as the level host keeps it
    f.world.Frame();
    const LevelStatsView* panel = window.gameObject().GetComponentInChildren<LevelStatsView>(true);
    ASSERT_NE(panel, nullptr) << "the window got its statistics panel when it appeared";
    const Text& text = *panel->gameObject().GetComponentInChildren<Text>(true);

    FeelSignals::LevelStarted.Raise();
    Shot(true);
    Shot(false);
    FeelSignals::EnemyKilled.Raise(BulletType::Headshot);
    f.world.RunFor(1.0f);
    EXPECT_EQ(text.text().find("Kills 1"), std::string::npos) << "nothing is written while the window is hidden";
    FeelSignals::LevelEnded.Raise(true);
    window.Enable(true, 0.0f, 0.0f);
    f.world.Frame();
    EXPECT_EQ(text.text(), "Kills 1\nHead shots 1\nAccuracy 50 %\nMoney +0\nTime 0:01");
}

}  // namespace
}  // namespace rb
