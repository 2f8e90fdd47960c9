// Levels kept as scenes: loaded beside the game scene over a few frames with their progress, the
// previous one unloaded, the counters as for template levels, and the message for a scene without
// a level.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/content/SceneManager.h"
#include "game/core/SceneBasedLevelManager.h"
#include "tests/game/core/HostFixture.h"

namespace rb {
namespace {

using test::HostTest;

// Adds a record of scene loading progress to the host fixture. Each report is stored with the
// frame it came in, so tests can check both the values and their rhythm.
class SceneLevelsTest : public HostTest {
protected:
    // Subscribes in the constructor, before any test calls Build, so the reports of the very first
    // load are caught.
    SceneLevelsTest() {
        SceneBasedLevelManager::OnSceneChangeProgressChanged.Add(this, [this](float progress) {
            reports.emplace_back(run.world.scene.time().frameCount, progress);
        });
    }
    // The event is static and outlives the fixture. Without the removal its handler would write
    // into a destroyed reports vector during the next test.
    ~SceneLevelsTest() override { SceneBasedLevelManager::OnSceneChangeProgressChanged.Remove(this); }

    SceneManager& Scenes() { return run.world.scene.System<SceneManager>(); }
    bool IsLoaded(const char* name) { return Scenes().FindLoaded(name) != nullptr; }

    // (frame, progress) of every report.
    std::vector<std::pair<int, float>> reports;
};

TEST_F(SceneLevelsTest, TheLevelSceneLoadsBesideTheHostReportingItsProgressOncePerFrame) {
    Build("run_host_game_scenes");
    ASSERT_TRUE(loadedFirst);
    EXPECT_EQ(LevelName(), "SceneLevelA");
    EXPECT_TRUE(IsLoaded("run_host_scene_a"));
    EXPECT_TRUE(host->IsAlive()) << "the level joined the host's scene";
    // Fewer than two reports would leave the loop below with nothing to compare.
    ASSERT_GE(reports.size(), 2u);
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, reports[i - 1].first + 1) << "one report a frame";
        EXPECT_GE(reports[i].second, reports[i - 1].second);
    }
    EXPECT_LT(reports.front().second, 1.0f);
    EXPECT_EQ(reports.back().second, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return Clickable(Game()); }));
    EXPECT_EQ(Caption(Game(), "LevelText"), "LEVEL 1");
}

TEST_F(SceneLevelsTest, AWinAdvancesTheCountersAndContinueSwapsTheScenes) {
    Build("run_host_game_scenes");
    Win();
    // The two stored counters differ by design: Level goes from 1 to 2, while CurrentLevelNumber
    // is a zero-based index and goes from 0 to 1. The victory screen still says LEVEL 1, the level
    // just won.
    EXPECT_EQ(Store("Level"), 2);
    EXPECT_EQ(Store("CurrentLevelNumber"), 1);
    EXPECT_EQ(Caption(Victory(), "LevelText"), "LEVEL 1");
    EXPECT_FALSE(Caption(Victory(), "RewardCard/Name").empty()) << "the scene's level filled the host's card";
    TapContinue();
    // Checked straight after the tap and before RunUntilLoaded, which is the moment when the old
    // scene is gone and the new one is still on its way.
    EXPECT_FALSE(IsLoaded("run_host_scene_a")) << "unloaded before the next one loads";
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(LevelName(), "SceneLevelB");
    EXPECT_TRUE(IsLoaded("run_host_scene_b"));
    // The search must find a single Level, so nothing of the first scene's level is left behind by
    // the swap.
    EXPECT_EQ(run.world.scene.FindObjectsOfType<Level>(true).size(), 1u);
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"Next Level"}));
}

// An index that names no scene (past the end, or negative) loads the first and is put right in
// the store.
class SceneIndexTest : public SceneLevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SceneIndexTest, AStoredIndexOutsideTheListLoadsTheFirstSceneAndIsWrittenBack) {
    // Has to be written before Build, because Build loads the level that the stored index points
    // to.
    run.store.SetInt("CurrentLevelNumber", GetParam());
    Build("run_host_game_scenes");
    EXPECT_EQ(LevelName(), "SceneLevelA");
    EXPECT_EQ(Store("CurrentLevelNumber"), 0);
    // The start event already carries the corrected index 0 and not the stored value.
    EXPECT_EQ(LevelEvents().front(), "level_start level=0 mode=default difficulty=easy");
}

// The list holds two scenes, so 2 is the first index past its end, 7 lies well beyond it and -1 is
// below its start.
INSTANTIATE_TEST_SUITE_P(Host, SceneIndexTest, ::testing::Values(7, 2, -1));

TEST_F(SceneLevelsTest, ASceneWithoutALevelIsReportedAndNothingStarts) {
    Build("run_host_game_scenes_empty");
    EXPECT_FALSE(loadedFirst);
    // The scene itself does load and stays loaded; what fails is finding a Level in it.
    EXPECT_TRUE(IsLoaded("run_host_scene_empty"));
    EXPECT_EQ(log.Count(SceneBasedLevelManager::kNoLevelMessage), 1);
    EXPECT_EQ(std::string(SceneBasedLevelManager::kNoLevelMessage), "Не найден компонент Level на подгружаемой сцене.");
    EXPECT_EQ(CurrentLevel(), nullptr);
    EXPECT_TRUE(LevelEvents().empty());
    // Gives the host another second, so a start that is merely late would show up too.
    run.world.RunFor(1.0f);
    EXPECT_FALSE(Game().ActionToPlay()->active()) << "nothing to play";
}

}  // namespace
}  // namespace rb
