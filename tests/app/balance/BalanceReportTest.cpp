// The balance report's sums and its curve check, from runs made up here: which curves pass, that a
// failed run is a loss that is listed and left out of the means, and how a run's output is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/balance/BalanceReport.h"
#include "app/balance/LevelRun.h"

namespace rb::balance {
namespace {

// `wins` of `runs` seeds won for each level, in order from level 1.
BalanceReport Curve(const std::vector<std::pair<int, int>>& winsOfRuns, int firstLevel = 1) {
    // The lowest seeds are the won ones: {18, 20} makes seeds 1 to 18 wins and 19 and 20 losses, a
    // rate of 90 %. A later firstLevel shifts the level numbers and leaves the rates alone.
    BalanceReport report;
    for (size_t i = 0; i < winsOfRuns.size(); ++i)
        for (int seed = 1; seed <= winsOfRuns[i].second; ++seed) {
            LevelRunResult run;
            run.plan = {firstLevel + static_cast<int>(i), static_cast<uint64_t>(seed)};
            run.ok = true;
            run.won = seed <= winsOfRuns[i].first;
            report.Add(run);
        }
    return report;
}

// Puts each problem on its own line for the message of a failed count.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Each case turns a curve into a report and compares the problems found with the expected ones, in
// order: level 1 first, then the rises, then the last level.
TEST(BalanceReport, TheCurveMustFallFromNinetyPercentToAQuarterOrAHalfWithoutRisingTenPoints) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> curve;
        std::vector<std::string> problems;  // a part of each expected sentence, in order
    };
    // Each pair is wins and runs. The bounds themselves pass: 18 of 20 is exactly 90 % for level
    // 1, 10 of 20 exactly 50 % for the last level, and 12 to 14 of 20 a rise of exactly ten
    // points. A last level at 75 % passes, while 80 % and 45 % do not. Where level 1 is the only
    // level, it is also the last one, yet its 85 % is reported once, against the bound of level 1.
    const Case cases[] = {
        {"falling into the band", {{20, 20}, {18, 20}, {16, 20}, {13, 20}}, {}},
        {"both ends exactly on their bounds", {{18, 20}, {15, 20}, {10, 20}}, {}},
        {"the last level at 75 %", {{19, 20}, {15, 20}}, {}},
        {"a rise of exactly ten points", {{20, 20}, {12, 20}, {14, 20}}, {}},
        {"level 1 too hard", {{17, 20}, {14, 20}}, {"level 1 is won 85 % of the time, below 90 %"}},
        {"level 1 alone is held only to its own bound", {{17, 20}}, {"level 1 is won 85 %"}},
        {"a rise of fifteen points", {{20, 20}, {10, 20}, {13, 20}, {12, 20}},
         {"level 3 is won 65 % of the time, 15 points more than level 2 (50 %)"}},
        {"the last level too easy", {{20, 20}, {18, 20}, {16, 20}}, {"the last level, 3, is won 80 %"}},
        {"the last level too hard", {{20, 20}, {9, 20}}, {"the last level, 2, is won 45 %"}},
        {"every fault at once", {{16, 20}, {10, 20}, {16, 20}},
         {"level 1 is won 80 %", "level 3 is won 80 % of the time, 30 points more", "the last level, 3, is won 80 %"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = Curve(c.curve).CurveProblems();
        // The count is asserted before the loop, so a surplus problem fails the case and the index
        // below stays inside both lists.
        ASSERT_EQ(problems.size(), c.problems.size()) << c.name << ":\n" << Joined(problems);
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << c.name << ": " << problems[i];
    }
}

// Levels 9 and 10 are won 60 % and 55 % of the time. As level 1 the first would fall short of 90
// %; as level 9 it passes, and the last level is inside its band.
TEST(BalanceReport, APartialRunFromALaterLevelIsNotHeldToLevelOnesBound) {
    EXPECT_TRUE(Curve({{12, 20}, {11, 20}}, 9).CurveProblems().empty());
}

// Three runs of one level, a win, a loss and a crash, are followed through the summary, the text
// table, the Markdown and the JSON.
TEST(BalanceReport, AFailedRunIsALossThatIsListedAndLeftOutOfTheMeans) {
    BalanceReport report;
    LevelRunResult won;
    won.plan = {1, 1};
    won.ok = won.won = true;
    won.seconds = 80.0;
    won.earned = 300;
    won.kills = 10;
    won.headShots = 4;
    won.hpLeft = 60;
    // The loss starts as a copy of the win, so it shares its level and its ok flag; what differs
    // is set below.
    LevelRunResult lost = won;
    lost.plan.seed = 2;
    lost.won = false;
    lost.seconds = 40.0;
    lost.earned = 100;
    lost.kills = 6;
    lost.headShots = 0;
    lost.hpLeft = 0;
    // Neither ok nor any figure is set here: a plan and a failure text are all that this run
    // brings.
    LevelRunResult crashed;
    crashed.plan = {1, 3};
    crashed.failure = "crashed (signal 11, Segmentation fault): roadblaze stopped";
    // Added as seeds 3, 1, 2 on purpose, so that the check on the JSON order below proves a sort
    // and not the order of adding.
    for (const LevelRunResult& run : {crashed, won, lost}) report.Add(run);

    const std::vector<LevelSummary> levels = report.Levels();
    ASSERT_EQ(levels.size(), 1u);
    const LevelSummary& level = levels[0];
    EXPECT_EQ(level.runs, 3);
    EXPECT_EQ(level.wins, 1);
    EXPECT_EQ(level.failed, 1);
    // The crash stays in the divisor: one win in three runs, not one in two.
    EXPECT_DOUBLE_EQ(level.winRate, 1.0 / 3.0);
    // The means divide by the two runs that ended: (80 + 40) / 2 = 60 s, (10 + 6) / 2 = 8 kills,
    // (300 + 100) / 2 = 200 earned. A missing mean reads as -1 and fails the comparison.
    EXPECT_DOUBLE_EQ(level.seconds.value_or(-1), 60.0);
    EXPECT_DOUBLE_EQ(level.kills.value_or(-1), 8.0);
    EXPECT_DOUBLE_EQ(level.headShots.value_or(-1), 2.0);
    EXPECT_DOUBLE_EQ(level.earned.value_or(-1), 200.0);
    EXPECT_DOUBLE_EQ(level.hpLeft.value_or(-1), 30.0);
    ASSERT_EQ(level.failures.size(), 1u);
    EXPECT_EQ(level.failures[0], "seed 3: " + crashed.failure);

    EXPECT_NE(report.Table().find("level 1, seed 3: crashed (signal 11"), std::string::npos) << report.Table();
    EXPECT_NE(report.Markdown().find("| 1 | 33 % (1/3) | 60 s | 8.0 | 2.0 | 200 | 30 |"), std::string::npos)
        << report.Markdown();
    const nlohmann::json json = report.Json();
    EXPECT_EQ(json["failed_runs"], 1);
    EXPECT_EQ(json["levels"][0]["failures"][0], level.failures[0]);
    EXPECT_EQ(json["runs"][2]["seed"], 3) << "runs are listed in seed order";
    EXPECT_EQ(json["runs"][2]["failure"], crashed.failure);
}

// The rate still has a run to divide by, 0 of 1, while the means have none: they are empty in the
// summary, null in the JSON and a dash in the table.
TEST(BalanceReport, ALevelWhoseEveryRunFailedHasNoMeansButAWinRateOfNought) {
    BalanceReport report;
    LevelRunResult failed;
    failed.plan = {2, 1};
    failed.failure = "timed out after 300 s";
    report.Add(failed);
    const LevelSummary level = report.Levels().at(0);
    EXPECT_EQ(level.winRate, 0.0);
    EXPECT_FALSE(level.seconds.has_value());
    EXPECT_TRUE(report.Json()["levels"][0]["mean_kills"].is_null());
    EXPECT_NE(report.Table().find("    2     1     0       0 %          -"), std::string::npos) << report.Table();
}

// ReadLevelRun gets the plan, how the process ended (empty when it ended well), its output and its
// log. The cases vary the ending and the output over one shared log.
TEST(LevelRun, ARunIsReadFromItsLevelLineAndFailsWithoutOneOrWhenItDidNotEndWell) {
    // An info line precedes the error, and the expected failures quote the error, so the text has
    // to pick the line that explains the stop.
    const std::string log = "[12:00:01] [info] level started\n[12:00:09] [error] autoplay: the level did not end in time\n";
    const std::string levelLine =
        R"({"level":1,"caption":"LEVEL 1","offer":false,"result":"won","end_caption":"LEVEL 1","money":415,)"
        R"("earned":415,"seconds":83.5,"kills":11,"head_shots":5,"hp_left":64})";
    // This line is valid JSON too but has no result field, so it must not be taken for a level's
    // line.
    const std::string totals = R"({"levels":1,"wins":1,"losses":0,"money":415,"ok":true})";
    struct Case {
        const char* name;
        std::string ended, out;
        bool ok, won;
        std::string failure;
    };
    // A level line alone is not enough: after exit 1 the run is neither ok nor won, though its
    // line says won. A line cut off in the middle counts as no line at all.
    const Case cases[] = {
        {"a won level", "", levelLine + "\n" + totals + "\n", true, true, ""},
        {"a lost level", "", R"({"result":"lost","seconds":40,"earned":15,"kills":2,"head_shots":0,"hp_left":0})", true,
         false, ""},
        {"no level line", "", totals + "\n", false, false, "no level line: [12:00:09] [error] autoplay: the level"},
        {"a bad exit after its line", "exit 1", levelLine + "\n", false, false, "exit 1: [12:00:09] [error]"},
        {"a crash", "crashed (signal 6, Aborted)", "", false, false, "crashed (signal 6, Aborted): "},
        {"a torn line", "", R"({"result":"won","seco)", false, false, "no level line"},
    };
    for (const Case& c : cases) {
        const LevelRunResult run = ReadLevelRun({1, 7}, c.ended, c.out, log);
        EXPECT_EQ(run.ok, c.ok) << c.name;
        EXPECT_EQ(run.won, c.won) << c.name;
        // rfind from position 0 finds the text at the very start or not at all, so this compares
        // the beginning of the failure and leaves the rest of the quoted log open.
        EXPECT_EQ(run.failure.rfind(c.failure, 0), 0u) << c.name << ": " << run.failure;
    }
    // The same level line without a line break after it and with an empty log is still read, and
    // its figures arrive unchanged.
    const LevelRunResult won = ReadLevelRun({1, 7}, "", levelLine, "");
    EXPECT_DOUBLE_EQ(won.seconds, 83.5);
    EXPECT_EQ(won.earned, 415);
    EXPECT_EQ(won.kills, 11);
    EXPECT_EQ(won.headShots, 5);
    EXPECT_EQ(won.hpLeft, 64);
    // Kills, head shots and health are left out of this line, yet the run is accepted: an absent
    // count stays empty instead of turning into a nought that would pull the mean down.
    const LevelRunResult older = ReadLevelRun({1, 7}, "", R"({"result":"won","seconds":10,"earned":5})", "");
    EXPECT_TRUE(older.ok);
    EXPECT_FALSE(older.kills.has_value()) << "a game that does not tell kills leaves them out of the means";
}

}  // namespace
}  // namespace rb::balance
