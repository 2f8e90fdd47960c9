// The balance report program run as `make balance` runs it, on a part of the game: two levels on
// three seeds print their table and write the JSON tooling reads; levels that do not exist are
// refused before anything is played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/GameRun.h"

namespace rb::test {
namespace {

// The report program is looked for in the folder of the game binary, under its own name.
std::filesystem::path BalanceBinary() { return GameBinary().parent_path() / "roadblaze-balance"; }

// Runs the report program once, in the constructor, and waits for it; afterwards the object holds
// the exit code and both outputs for the checks.
struct BalanceRun {
    int exitCode = -1;
    std::string out, err;

    BalanceRun(const std::string& arguments, const std::filesystem::path& folder) {
        // The folder has to exist before the command starts, because the shell opens the
        // redirected files in it first.
        std::filesystem::create_directories(folder);
        const std::string command = BalanceBinary().string() + " --game " + GameBinary().string() + " " + arguments +
                                    " > " + (folder / "out.txt").string() + " 2> " + (folder / "err.txt").string();
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not an exit code. If the shell did not exit normally
        // the code is -1, which matches neither of the codes expected below.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out = ReadFile(folder / "out.txt");
        err = ReadFile(folder / "err.txt");
    }
    std::string Diagnostics() const { return "exit " + std::to_string(exitCode) + "\n--- out\n" + out + "--- err\n" + err; }
};

// Clears what an earlier run left, so an old balance.json cannot pass for a new one. The folder
// itself is made again by BalanceRun.
std::filesystem::path Scratch(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(BalanceReportRun, TwoLevelsOnThreeSeedsPrintATableAndWriteTheJson) {
    if (SanitizedBuild()) GTEST_SKIP() << "a long run: the optimised build plays it";
    const std::filesystem::path folder = Scratch("rb-e2e-balance");
    const std::filesystem::path jsonPath = folder / "balance.json";
    // Two levels on three seeds make the six runs counted at the end. Without the curve check, the
    // small sample's win rates are not judged, and the JSON says so under curve.
    const BalanceRun run("--levels 2 --seeds 3 --no-curve-check --json " + jsonPath.string(), folder);
    ASSERT_EQ(run.exitCode, 0) << run.Diagnostics();

    const std::vector<std::string> table = Lines(run.out);
    // The rows are counted exactly, so a line added for a failed run would show up here before the
    // columns are looked at.
    ASSERT_EQ(table.size(), 3u) << "a header and a row per level, no failed run\n" << run.Diagnostics();
    for (const char* column : {"win rate", "game time", "kills", "head shots", "earned", "hp left"})
        EXPECT_NE(table[0].find(column), std::string::npos) << column << "\n" << run.Diagnostics();
    EXPECT_EQ(table[1].rfind("    1     3 ", 0), 0u) << "level 1, 3 runs\n" << run.Diagnostics();
    EXPECT_EQ(table[2].rfind("    2     3 ", 0), 0u) << "level 2, 3 runs\n" << run.Diagnostics();

    // With exceptions switched off, broken JSON gives a discarded value that is not an object, so
    // the assertion below prints the file instead of the test ending in a throw.
    const nlohmann::json json = nlohmann::json::parse(ReadFile(jsonPath), nullptr, false);
    ASSERT_TRUE(json.is_object()) << ReadFile(jsonPath);
    EXPECT_EQ(json["seeds"], 3);
    EXPECT_EQ(json["failed_runs"], 0);
    EXPECT_EQ(json["curve"]["checked"], false);
    ASSERT_EQ(json["levels"].size(), 2u) << json.dump(2);
    // The array counts from 0 and the levels from 1, hence i + 1 in the comparison below.
    for (int i = 0; i < 2; ++i) {
        const nlohmann::json& level = json["levels"][static_cast<size_t>(i)];
        SCOPED_TRACE("level " + std::to_string(i + 1) + ": " + level.dump());
        EXPECT_EQ(level["level"], i + 1);
        EXPECT_EQ(level["runs"], 3);
        EXPECT_EQ(level["failed"], 0);
        const int wins = level["wins"].get<int>();
        EXPECT_GE(wins, 1) << "levels 1 and 2 are won on most seeds";
        // The rate must agree with the wins beside it, for example 2 wins give 2 / 3.0, about
        // 0.667. Dividing by 3.0 keeps it from being cut to a whole number.
        EXPECT_DOUBLE_EQ(level["win_rate"].get<double>(), wins / 3.0);
        for (const char* mean : {"mean_seconds", "mean_kills", "mean_head_shots", "mean_earned", "mean_hp_left"})
            EXPECT_TRUE(level[mean].is_number()) << mean;
        EXPECT_GT(level["mean_seconds"].get<double>(), 0.0);
        EXPECT_GT(level["mean_kills"].get<double>(), 0.0) << "a won level kills its soldiers";
        // Head shots are held to be a part of the kills, so their mean over the same runs cannot
        // be the larger one.
        EXPECT_LE(level["mean_head_shots"].get<double>(), level["mean_kills"].get<double>());
        EXPECT_GT(level["mean_earned"].get<double>(), 0.0) << "kills pay";
        EXPECT_GE(level["mean_hp_left"].get<double>(), 0.0);
    }
    ASSERT_EQ(json["runs"].size(), 6u);
    for (const nlohmann::json& r : json["runs"]) EXPECT_EQ(r["ok"], true) << r.dump();
    // The folder is kept when a check has failed, so that the outputs and the JSON can still be
    // read.
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder);
}

// A level without its template is named before anything is played.
TEST(BalanceReportRun, ALevelWithoutATemplateIsRefusedWithItsName) {
    const std::filesystem::path folder = Scratch("rb-e2e-balance-missing");
    // The list names one level that exists and one that does not. The good one must not be played
    // first: the whole request is refused, with exit code 2 and both the level and its file named.
    const BalanceRun run("--levels 1,999 --seeds 1 --json " + (folder / "balance.json").string(), folder);
    EXPECT_EQ(run.exitCode, 2) << run.Diagnostics();
    EXPECT_NE(run.err.find("level 999 has no template"), std::string::npos) << run.Diagnostics();
    EXPECT_NE(run.err.find("game_level_999.json is missing"), std::string::npos) << run.Diagnostics();
    // The path was passed to the program and Scratch emptied the folder, so a file here could only
    // come from this run.
    EXPECT_FALSE(std::filesystem::exists(folder / "balance.json")) << "nothing was played, nothing written";
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rb::test
