// A level's life as the host sees it: the start, the funnel steps, the win two seconds after the
// last wave (card first), the loss three quarters of a second after the death (controls gone at
// once), and one ending only, whatever else the player does afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/economy/PinkAkOffer.h"
#include "game/economy/WeaponShopUI.h"
#include "game/hud/HitPointsView.h"
#include "tests/game/core/ContentFaults.h"
#include "tests/support/LevelRig.h"

namespace rb {
namespace {

using test::LevelTest;
using test::RunWorld;

TEST_F(LevelTest, TheLevelSaysItIsLoadedAFrameAfterItsFirstAndHidesTheRunControls) {
    root = &run.Place("run_level");
    level = root->GetComponent<Level>();
    int loaded = 0;
    level->OnLevelLoaded.Add(root, [&loaded] { ++loaded; });
    EXPECT_FLOAT_EQ(RunWorld::Get<CanvasGroup>(*root, "Hud/PlayerUI").alpha(), 0.0f);
    EXPECT_FALSE(RunWorld::Get<CanvasGroup>(*root, "Hud/PlayerUI").blocksRaycasts());
    run.world.Frame();
    EXPECT_EQ(loaded, 0);
    run.world.Frame();
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(RunWorld::Get<DragInput>(*root, "Rig/DragInput").isOff());
    EXPECT_FALSE(level->LevelStarted);
}

TEST_F(LevelTest, StartingTheRunShowsTheControlsAndHidesTheShop) {
    Build();
    level->StartGameProcess();
    EXPECT_TRUE(level->LevelStarted);
    EXPECT_TRUE(RunWorld::Get<HitPointsView>(*root, "Hud/PlayerUI/HitPointsBar").isShown());
    EXPECT_TRUE(playerUI->blocksRaycasts()) << "the controls take touches at once";
    EXPECT_FALSE(shopUI->blocksRaycasts());
    run.world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(playerUI->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(shopUI->alpha(), 0.0f);
}

// The funnel carries the player's level with no separator, for a win and for a loss.
TEST_F(LevelTest, TheFunnelNamesCarryThePlayerLevel) {
    SetPlayerLevel(12);
    Build("run_level_no_waves");
    level->StartGameProcess();
    run.world.RunFor(2.5f);
    EXPECT_EQ(run.FunnelSteps(), (std::vector<std::string>{"StartLevel_12", "WinLevel_12"}));
}

TEST_F(LevelTest, TheFunnelNamesALossAtLevel12) {
    SetPlayerLevel(12);
    Build();
    level->StartGameProcess();
    run.world.Frame();
    player->TakeDamage(player->MaxHitPoints(), BulletType::EnemyBullet);
    run.world.RunFor(1.0f);
    EXPECT_EQ(run.FunnelSteps(), (std::vector<std::string>{"StartLevel_12", "LooseLevel_12"}));
}

// With no waves the first call for a wave finds every wave clear and the player has won; the run
// controls stay up through the delay, the card is filled before the host hears of the win.
TEST_F(LevelTest, ALevelWithoutWavesIsWonAtOnceAndCompletedTwoSecondsLater) {
    Build("run_level_no_waves");
    level->StartGameProcess();
    run.world.RunFrames(2);
    EXPECT_EQ(events.playerWins, 1);
    const double wonAt = run.world.Now();
    run.world.RunFor(1.9f);
    EXPECT_EQ(events.completed, 0);
    EXPECT_FLOAT_EQ(playerUI->alpha(), 1.0f);
    run.world.RunFor(0.3f);
    ASSERT_EQ(events.completed, 1);
    EXPECT_NEAR(events.completedAt - wonAt, Level::kWinDelaySeconds, 0.05);
    EXPECT_FALSE(events.cardNameAtCompletion.empty()) << "the reward card is filled before completion";
    EXPECT_FLOAT_EQ(playerUI->alpha(), 0.0f);
    EXPECT_TRUE(drag->isOff());
    EXPECT_EQ(events.losing, 0);
}

TEST_F(LevelTest, ADeathHidesTheControlsAtOnceAndLosesTheLevelLater) {
    Build();
    level->StartGameProcess();
    run.world.RunFor(0.5f);
    player->TakeDamage(player->MaxHitPoints(), BulletType::EnemyBullet);
    run.world.Frame();
    ASSERT_EQ(events.playerDeaths, 1);
    const double diedAt = run.world.Now();
    EXPECT_FLOAT_EQ(playerUI->alpha(), 0.0f);
    EXPECT_FALSE(playerUI->blocksRaycasts());
    EXPECT_FALSE(drag->isOff()) << "the input goes off with the losing window";
    run.world.RunFor(1.0f);
    ASSERT_EQ(events.losing, 1);
    EXPECT_NEAR(events.losingAt - diedAt, Level::kLoseDelaySeconds, 0.05);
    EXPECT_TRUE(drag->isOff());
    EXPECT_EQ(events.completed, 0);
}

// The first ending decides: whatever the player reports afterwards is ignored, and so is a win
// reported while it is dead.
struct EndingCase {
    const char* name;
    std::vector<char> endings;  // 'w' win, 'd' death (through EndMission), '0' hit points to 0
    int completed;
    int losing;
    int funnelSteps;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class LevelEndingTest : public LevelTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LevelEndingTest, ALevelEndsOnce) {
    const EndingCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Build();
    level->StartGameProcess();
    run.world.Frame();
    for (char ending : c.endings) {
        if (ending == 'w') player->EndMission(true);
        if (ending == 'd') player->EndMission(false);
        if (ending == '0') player->TakeDamage(player->MaxHitPoints(), BulletType::EnemyBullet);
        run.world.RunFor(0.5f);
    }
    run.world.RunFor(3.0f);
    EXPECT_EQ(events.completed, c.completed);
    EXPECT_EQ(events.losing, c.losing);
    EXPECT_EQ(static_cast<int>(run.FunnelSteps().size()), c.funnelSteps) << "the start and one ending";
}

INSTANTIATE_TEST_SUITE_P(Level, LevelEndingTest,
                         ::testing::Values(EndingCase{"win twice", {'w', 'w'}, 1, 0, 2},
                                           EndingCase{"death during the win delay", {'w', 'd'}, 1, 0, 2},
                                           EndingCase{"win after the death", {'d', 'w'}, 0, 1, 2},
                                           EndingCase{"win at 0 hit points", {'0', 'w'}, 0, 1, 2},
                                           EndingCase{"death twice", {'d', 'd'}, 0, 1, 2}));

TEST_F(LevelTest, TheShopWindowsOpeningAndClosingReachTheHost) {
    Build();
    RunWorld::Get<WeaponShopUI>(*root, "Rig/Canvas/WeaponShop").OnOpenShopWindow.Raise();
    RunWorld::Get<PinkAkOffer>(*root, "Rig/Canvas/PinkOffer").OnCloseShopWindow.Raise();
    EXPECT_EQ(events.openShop, 1);
    EXPECT_EQ(events.closeShop, 1);
}

// A level that misses a part of its run is reported at load, each missing field by its JSON path.
TEST(LevelContent, EveryMissingPartOfTheLevelIsALoadError) {
    const std::vector<ContentError> errors =
        test::ErrorsInWrittenFiles({{"templates/lone_level.json", R"({"name": "Level", "components": [{"type": "Level"}]})"}});
    std::vector<std::string> paths;
    for (const ContentError& e : errors) paths.push_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/components/0/_player", "/components/0/_playerUI", "/components/0/_shopUI",
                                                "/components/0/_bulletPool", "/components/0/_enemyWavesList",
                                                "/components/0/_playerHpView", "/components/0/_weaponCardsShop",
                                                "/components/0/_weaponShopUI", "/components/0/_pinkAkOffer"}));
}

}  // namespace
}  // namespace rb
