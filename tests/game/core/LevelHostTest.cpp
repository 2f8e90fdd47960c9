// The level host over whole small levels: the first level of a fresh install, the counters after a
// win, the list's end, a loss and a restart, out-of-range indices, the old level gone before the
// new one wakes, the start shop, the interstitials and the publisher's level events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/TemplateBasedLevelManager.h"
#include "game/economy/WeaponShopUI.h"
#include "game/core/Loader.h"
#include "game/core/SceneBasedLevelManager.h"
#include "tests/game/core/ContentFaults.h"
#include "tests/game/core/HostFixture.h"

namespace rb {

// What a level's own object sees of the scene at its creation, as the road's pieces and its cars do
// when they look for their level and their cars.
class HostLevelLookout final : public Component {
public:
    struct Sight {
        int levels = 0;
        int levelsOfOthers = 0;
    };
    static inline std::vector<Sight> sights;

protected:
    void Awake() override {
        Sight sight;
        const Level* own = GetComponentInParent<Level>(true);
        for (const Level* level : scene().FindObjectsOfType<Level>(true)) {
            ++sight.levels;
            if (level != own) ++sight.levelsOfOthers;
        }
        sights.push_back(sight);
    }
};

namespace {

const ComponentRegistration<HostLevelLookout> kLookout{"HostLevelLookout"};

using test::HostTest;
using test::RunWorld;

TEST_F(HostTest, AFreshInstallLoadsTheFirstLevelUnderTheHolderAndShowsTheStartScreen) {
    Build();
    ASSERT_TRUE(loadedFirst);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(LevelName(), "LevelA");
    Transform& holder = RunWorld::Child(*host, "Holder").transform();
    EXPECT_EQ(CurrentLevel()->transform().parent(), &holder);
    EXPECT_EQ(CurrentLevel()->transform().position(), holder.position());
    EXPECT_EQ(run.world.scene.time().targetFrameRate, MainController::kTargetFrameRate);
    ASSERT_TRUE(RunUntil([&] { return Clickable(Game()); }));
    EXPECT_EQ(Caption(Game(), "LevelText"), "LEVEL 1");
    EXPECT_TRUE(Game().ActionToPlay()->active()) << "the play control is up";
    EXPECT_FALSE(Victory().IsShown());
    EXPECT_FALSE(Losing().IsShown());
    EXPECT_FALSE(CurrentLevel()->LevelStarted) << "the run waits for the tap";
}

TEST_F(HostTest, AWinOnAFreshInstallCountsLevelTwoAndNamesTheLevelWon) {
    Build();
    Win();
    EXPECT_EQ(Store("Level"), 2);
    EXPECT_EQ(Store("CurrentLevelNumber"), 1);
    EXPECT_EQ(Store("AllLevelsCompleted", 0), 0);
    EXPECT_EQ(Caption(Victory(), "LevelText"), "LEVEL 1");
    EXPECT_FALSE(Caption(Victory(), "RewardCard/Name").empty()) << "the level filled the host's reward card";
    EXPECT_FALSE(Game().IsShown());
    EXPECT_EQ(Played("Selection"), 1);
    EXPECT_EQ(main->RateUsPlays(), 1);

    TapContinue();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(LevelName(), "LevelB");
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"Next Level"}));
    ASSERT_TRUE(RunUntil([&] { return Clickable(Game()); }));
    EXPECT_EQ(Caption(Game(), "LevelText"), "LEVEL 2");
    EXPECT_FALSE(Victory().IsShown());
}

TEST_F(HostTest, WinningTheLastLevelMarksTheListDoneAndStartsItAgain) {
    run.store.SetInt("CurrentLevelNumber", 1);
    run.store.SetInt("Level", 7);
    Build();
    EXPECT_EQ(LevelName(), "LevelB");
    Win();
    EXPECT_EQ(Store("AllLevelsCompleted"), 1);
    EXPECT_EQ(Store("CurrentLevelNumber"), 0);
    EXPECT_EQ(Store("Level"), 8);
    EXPECT_EQ(Caption(Victory(), "LevelText"), "LEVEL 7");
    TapContinue();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(LevelName(), "LevelA");
}

TEST_F(HostTest, ARestartAfterALossBringsTheSameLevelBackAndLeavesTheCounters) {
    run.store.SetInt("CurrentLevelNumber", 1);
    run.store.SetInt("Level", 4);
    Build("run_host_game_waves");
    EXPECT_EQ(LevelName(), "LevelWithWaves");
    Lose();
    EXPECT_FALSE(Game().IsShown());
    EXPECT_EQ(Played("Selection"), 1);
    EXPECT_EQ(main->RateUsPlays(), 0) << "only wins count towards the rate-us prompt";
    const Level* lost = CurrentLevel();
    TapRestartOnLose();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_NE(CurrentLevel(), lost) << "a new copy of the level";
    EXPECT_EQ(LevelName(), "LevelWithWaves");
    EXPECT_EQ(Manager().CurrentLevelIndex(), 1);
    EXPECT_EQ(Store("CurrentLevelNumber"), 1);
    EXPECT_EQ(Store("Level"), 4);
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"Restart"}));
    EXPECT_FALSE(Losing().IsShown());
}

TEST_F(HostTest, ARestartDuringTheRunReloadsTheLevelAtOnceDestroyingTheOldCopy) {
    Build("run_host_game_waves");
    TapToPlay();
    Ref<GameObject> old(CurrentLevel()->gameObject());
    ASSERT_TRUE(RunUntil([&] { return Game().RestartButton()->interactable(); }));
    run.Tap(*Game().RestartButton());
    EXPECT_EQ(old.Get(), nullptr) << "the old level is gone";
    EXPECT_EQ(run.world.scene.FindObjectsOfType<Level>(true).size(), 1u);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(LevelName(), "LevelA");
    EXPECT_EQ(Store("Level", 1), 1);
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"Restart"}));
}

// The index in the store names no level: the first one is played, and the counters go on from it.
class HostIndexTest : public HostTest, public ::testing::WithParamInterface<int> {};

TEST_P(HostIndexTest, AStoredIndexOutsideTheListLoadsTheFirstLevel) {
    run.store.SetInt("CurrentLevelNumber", GetParam());
    Build();
    EXPECT_EQ(LevelName(), "LevelA");
    EXPECT_EQ(Manager().CurrentLevelIndex(), 0);
    Win();
    EXPECT_EQ(Store("CurrentLevelNumber"), 1) << "the level after the one played";
    EXPECT_EQ(Store("AllLevelsCompleted", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Host, HostIndexTest, ::testing::Values(7, 2, -1, -100));

// The new level is created only once the old one is destroyed, so whatever it looks for in the
// scene while it is being created is its own.
TEST_F(HostTest, ALevelLoadedAfterAnotherSeesOnlyItselfAsItIsCreated) {
    HostLevelLookout::sights.clear();
    Build("run_host_game_seen");
    Win();
    TapContinue();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_EQ(HostLevelLookout::sights.size(), 2u);
    for (const HostLevelLookout::Sight& sight : HostLevelLookout::sights) {
        EXPECT_EQ(sight.levels, 1);
        EXPECT_EQ(sight.levelsOfOthers, 0);
    }
    EXPECT_FALSE(log.Contains("a second")) << "one drag input, one joystick, one of each per level";
}

TEST_F(HostTest, TheLevelEventsComeInOrderWithTheLevelPlayed) {
    Build("run_host_game_waves");
    Win();
    TapContinue();
    ASSERT_TRUE(RunUntilLoaded());
    Lose();
    TapRestartOnLose();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{
                                 "level_start level=0 mode=default difficulty=easy",
                                 "level_win level=0",
                                 "level_start level=1 mode=default difficulty=easy",
                                 "level_failed level=1",
                                 "level_restart level=1",
                                 "level_start level=1 mode=default difficulty=easy",
                             }));
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"Next Level", "Restart"}));
    EXPECT_EQ(run.FunnelSteps(),
              (std::vector<std::string>{"StartLevel_1", "WinLevel_1", "StartLevel_2", "LooseLevel_2"}));
}

// Money is saved before the interstitial, and the level waits until the interstitial closes; taps
// while it is open do not load twice.
TEST_F(HostTest, ContinueSavesTheMoneyAndLoadsOnceTheInterstitialCloses) {
    ads.holdOpen = true;
    Build();
    Win();
    run.SetMoney(0);
    ResourceHandler::AddResource(Enums::ResourceType::Money, 40, false, Vector3(0.0f));
    ASSERT_EQ(Store("IntDataValue Money", 0), 0) << "not saved yet";
    const Level* won = CurrentLevel();
    TapContinue();
    EXPECT_EQ(Store("IntDataValue Money", 0), 40);
    EXPECT_TRUE(main->IsWaitingForInterstitial());
    run.world.RunFor(0.5f);
    TapContinue();
    EXPECT_EQ(CurrentLevel(), won) << "nothing loads while the interstitial is open";
    EXPECT_EQ(ads.shown.size(), 1u);
    EXPECT_EQ(ads.CloseAll(), 1);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(LevelName(), "LevelB");
    EXPECT_EQ(run.world.scene.FindObjectsOfType<Level>(true).size(), 1u);
}

// The start shop covers the level: the in-game window steps aside until it closes.
TEST_F(HostTest, TheInGameWindowStepsAsideWhileTheStartShopIsOpen) {
    Build();
    ASSERT_TRUE(RunUntil([&] { return Clickable(Game()); }));
    WeaponShopUI& shop = RunWorld::Get<WeaponShopUI>(CurrentLevel()->gameObject(), "Rig/Canvas/WeaponShop");
    shop.OnOpenShopWindow.Raise();
    run.world.Frame();
    EXPECT_EQ(Game().canvasGroup()->alpha(), 0.0f);
    EXPECT_FALSE(Game().canvasGroup()->blocksRaycasts());
    shop.OnCloseShopWindow.Raise();
    run.world.Frame();
    EXPECT_EQ(Game().canvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(Game().canvasGroup()->blocksRaycasts());
}

TEST_F(HostTest, FireworksPlayOnAWinAndStopWithTheNextLevel) {
    Build();
    ParticleSystem& fireworks = RunWorld::Get<ParticleSystem>(*host, "Fireworks");
    Win();
    EXPECT_TRUE(fireworks.gameObject().activeSelf());
    EXPECT_TRUE(fireworks.isPlaying());
    TapContinue();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_FALSE(fireworks.isPlaying());
    EXPECT_FALSE(fireworks.gameObject().activeSelf());
}

// After the whole list is won the levels come from the shuffle bag: every level in turn, never the
// same one twice in a row (the level just won counts as the last one drawn).
TEST_F(HostTest, AfterTheWholeListTheShuffledLevelsNeverRepeatBackToBack) {
    Random::Seed(11);
    run.store.SetInt("CurrentLevelNumber", 2);
    Build("run_host_game_shuffled");
    std::vector<std::string> played{LevelName()};
    for (int round = 0; round < 9; ++round) {
        Win();
        if (HasFatalFailure()) return;
        TapContinue();
        ASSERT_TRUE(RunUntilLoaded());
        played.push_back(LevelName());
    }
    EXPECT_EQ(Store("AllLevelsCompleted"), 1);
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "round " << i;
    for (const char* name : {"LevelA", "LevelB", "LevelC"})
        EXPECT_GE(std::count(played.begin() + 1, played.end(), name), 2) << name << " is dealt in every bag";
}

// A host without levels, or without its screens, is a load error at the field, not an empty game.
TEST(HostContent, AManagerWithoutLevelsIsALoadErrorAtItsField) {
    const std::vector<ContentError> errors = test::ErrorsInWrittenFiles(
        {{"templates/lone_host.json",
          R"({"name": "Host", "components": [{"type": "TemplateBasedLevelManager", "_levelParent": {"path": "Host"}},
              {"type": "SceneBasedLevelManager"},
              {"type": "MainController"}, {"type": "SceneUI"}]})"}});
    std::vector<std::string> paths;
    for (const ContentError& e : errors) paths.push_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/components/2/_sceneUI",
                                                "/components/2/_levelManagerController", "/components/3/_gameWindow",
                                                "/components/3/_victoryWindow", "/components/3/_losingWindow",
                                                "/components/0/_templatesContainer/_levels",
                                                "/components/1/_scenesContainer/_scenes"}));
}

// Content places the host's parts by these names.
TEST(HostContent, EveryPartOfTheHostIsPlaceableByItsName) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    for (const Case& c : {Case{"MainController", typeid(MainController)},
                          Case{"LevelManagerController", typeid(LevelManagerController)},
                          Case{"TemplateBasedLevelManager", typeid(TemplateBasedLevelManager)},
                          Case{"SceneBasedLevelManager", typeid(SceneBasedLevelManager)},
                          Case{"SceneUI", typeid(SceneUI)}, Case{"Loader", typeid(Loader)}}) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
    }
}

}  // namespace
}  // namespace rb
