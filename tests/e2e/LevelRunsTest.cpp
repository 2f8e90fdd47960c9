// The game played end to end by its autoplayer, headless, on a fresh data folder: what a won
// level, a lost one, two in a row and a repeated seed leave in the store, the analytics and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace rb::test {
namespace {

using Events = std::vector<std::string>;

// The match is case-sensitive and exact to the byte, so quotes or spaces given in `part` must
// stand in the log too.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Everything has happened by the time GameRun's constructor returns: the game has exited and its
// store has been dumped. The test only compares what was captured, and the fixed seed keeps the
// fight repeatable.
TEST(LevelRuns, AWonFirstLevelAdvancesTheCountersPaysAndDealsACard) {
    GameRun run("--headless --autoplay --levels 1 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.Diagnostics();
    const auto lines = run.LevelLines();
    // Asserted, not expected, because lines[0] below would read past the end of an empty vector.
    ASSERT_EQ(lines.size(), 1u) << run.Diagnostics();
    const nlohmann::json& line = lines[0];
    EXPECT_EQ(line["result"], "won") << run.Diagnostics();
    EXPECT_EQ(line["caption"], "LEVEL 1");
    EXPECT_EQ(line["end_caption"], "LEVEL 1");
    EXPECT_EQ(line["offer"], false) << "the pink rifle is offered on even levels";
    EXPECT_GE(line["money"].get<int>(), 15) << "first blood at least";
    // get<int>() throws on a value that is not a number, so the three fields are checked first and
    // the whole line is printed if one is wrong.
    ASSERT_TRUE(line["kills"].is_number() && line["head_shots"].is_number() && line["hp_left"].is_number()) << line;
    EXPECT_GE(line["kills"].get<int>(), 1) << "a won level kills its soldiers";
    EXPECT_LE(line["head_shots"].get<int>(), line["kills"].get<int>());
    EXPECT_GT(line["hp_left"].get<int>(), 0) << "the player who won is alive";

    // The two counters run one apart: after one win Level is 2 and CurrentLevelNumber is 1, after
    // two wins they are 3 and 2. The analytics count from 0, like CurrentLevelNumber.
    EXPECT_EQ(run.Int("Level"), 2);
    EXPECT_EQ(run.Int("CurrentLevelNumber"), 1);
    EXPECT_EQ(run.Int("TutorialStepNumber"), 2);
    // The folder started empty, so the purse must equal this one level's pay. A missing key comes
    // back as nullopt and fails the comparison.
    EXPECT_EQ(run.Int("IntDataValue Money"), line["money"].get<int>());
    // value_or(0) lets a key that was never written pass as zero.
    EXPECT_EQ(run.Int("IntDataValue Resource2").value_or(0), 0);
    EXPECT_EQ(run.Int("IntDataValue Resource3").value_or(0), 0);
    EXPECT_EQ(run.Int("BoolDataValue IsUnlockedRifle"), 1);
    const auto cards = run.Int("IntDataValue UnlockedCardsAmountMachineGun");
    ASSERT_TRUE(cards.has_value()) << run.storeText;
    EXPECT_TRUE(*cards == 1 || *cards == 2) << *cards;
    // Stricter than comparing with 0: a stored integer of any value fails here.
    EXPECT_FALSE(run.Int("AllLevelsCompleted").has_value());

    // The whole list is compared, so an extra, missing or reordered event fails. The tutorial
    // steps are numbered 0 and 1, which leaves 2 as the stored TutorialStepNumber. The closing
    // LevelStart(1) belongs to the next level, begun before the run ends.
    const Events expected{LevelStart(0), Tutorial("StartLevel_1", 0), Tutorial("WinLevel_1", 1), Level("level_win", 0),
                          LevelStart(1)};
    EXPECT_EQ(run.EventList(), expected);
    EXPECT_TRUE(Contains(run.log, "StartLevel_1")) << "the funnel is in the log";
    EXPECT_TRUE(Contains(run.log, "WinLevel_1"));
    EXPECT_TRUE(Contains(run.log, "\"Next Level\"")) << "the interstitial's placement";
}

// Same seed and level count as the won run above, so only the autoplayer's mode differs.
TEST(LevelRuns, AnIdlePlayerLosesAndTheRestartPlaysTheSameLevel) {
    GameRun run("--headless --autoplay --autoplay-mode idle --levels 1 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.Diagnostics();
    const auto lines = run.LevelLines();
    ASSERT_EQ(lines.size(), 1u) << run.Diagnostics();
    EXPECT_EQ(lines[0]["result"], "lost");
    EXPECT_EQ(lines[0]["kills"], 0) << "an idle player kills nobody";
    EXPECT_EQ(lines[0]["head_shots"], 0);
    EXPECT_EQ(lines[0]["hp_left"], 0) << "read at the end, when the soldiers have won";
    // A loss must leave both counters unwritten, not merely unchanged in value.
    EXPECT_FALSE(run.Int("Level").has_value());
    EXPECT_FALSE(run.Int("CurrentLevelNumber").has_value());
    EXPECT_EQ(run.Int("TutorialStepNumber"), 2);
    EXPECT_EQ(run.Int("IntDataValue Money").value_or(0), 0);
    // Failure, restart and the second start all carry level 0: the player does not move on.
    const Events expected{LevelStart(0),           Tutorial("StartLevel_1", 0), Tutorial("LooseLevel_1", 1),
                          Level("level_failed", 0), Level("level_restart", 0),  LevelStart(0)};
    EXPECT_EQ(run.EventList(), expected);
    EXPECT_TRUE(Contains(run.log, "\"Restart\""));
}

// Two of the ten levels: the host moves on through its list (finishing the list and shuffling are
// the host's own tests), and the even level offers the pink rifle.
TEST(LevelRuns, TwoLevelsInARowMoveOnThroughTheListAndOfferThePinkRifleOnTheSecond) {
    // The skip returns from the test before GameRun is constructed, so no game is started.
    if (SanitizedBuild()) GTEST_SKIP() << "a long run: the optimised build plays it";
    GameRun run("--headless --autoplay --levels 2 --seed 2");
    ASSERT_EQ(run.exitCode, 0) << run.Diagnostics();
    const auto lines = run.LevelLines();
    ASSERT_EQ(lines.size(), 2u) << run.Diagnostics();
    ASSERT_EQ(lines[0]["result"], "won") << run.Diagnostics();
    ASSERT_EQ(lines[1]["result"], "won") << run.Diagnostics();
    EXPECT_EQ(lines[1]["caption"], "LEVEL 2");
    EXPECT_EQ(lines[1]["offer"], true);
    EXPECT_EQ(run.Int("Level"), 3);
    // Looser than the has_value check in the first test: a missing key or a 0 passes, only a
    // stored 1 fails.
    EXPECT_NE(run.Int("AllLevelsCompleted"), 1);
    EXPECT_EQ(run.Int("CurrentLevelNumber"), 2);
    std::vector<std::string> steps;
    for (const AnalyticsEvent& e : run.events)
        if (e.name == "tutoral") steps.push_back(e.parameters.value("step_name", ""));
    // Steps 0 and 1 belong to level 1, so indexes 2 and 3 are the second level's start and win.
    // More steps may follow them.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps[2], "StartLevel_2");
    EXPECT_EQ(steps[3], "WinLevel_2");
}

// Seeds 1 and 2 win level 1 in the tests above; this one plays seed 3 twice.
TEST(LevelRuns, TheSameSeedPlaysTheSameRunAndSeedThreeWinsToo) {
    if (SanitizedBuild()) GTEST_SKIP() << "a long run: the optimised build plays it";
    // Each GameRun takes its own run number and therefore its own fresh folder, so the second run
    // cannot pick up the first one's store.
    GameRun first("--headless --autoplay --levels 1 --seed 3");
    GameRun again("--headless --autoplay --levels 1 --seed 3");
    ASSERT_EQ(first.exitCode, 0) << first.Diagnostics();
    ASSERT_EQ(again.exitCode, 0) << again.Diagnostics();
    // The raw dump is compared, so the order and formatting of the entries count as well as their
    // values.
    EXPECT_EQ(first.storeText, again.storeText);
    EXPECT_EQ(first.EventList(), again.EventList());
    EXPECT_EQ(first.Totals()["state_hash"], again.Totals()["state_hash"]);
    EXPECT_EQ(first.LevelLines(), again.LevelLines());
    ASSERT_EQ(first.LevelLines().size(), 1u);
    EXPECT_EQ(first.LevelLines()[0]["result"], "won") << "seed 3";
}

TEST(LevelRuns, ALevelSceneWithoutALevelIsReportedAndTheRunGoesOn) {
    // No level means no level result to wait for, so the run is bounded by a count of frames
    // instead of --levels.
    GameRun run("--headless --frames 120 --level-manager scenes --debug-level showcase");
    EXPECT_EQ(run.exitCode, 0) << run.Diagnostics();
    // The log is searched for this exact text, so changing the message in the game means changing
    // it here.
    EXPECT_TRUE(Contains(run.log, "Не найден компонент Level на подгружаемой сцене.")) << run.Diagnostics();
}

}  // namespace
}  // namespace rb::test
