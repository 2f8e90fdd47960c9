#pragma once
// One level autoplayed on one seed, the way the balance report plays it: the game started headless
// on that level template (`--debug-level game_level_N`) with a fresh data folder of its own, so no
// run sees another's store, and what its autoplayer's level line said.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rb::balance {

struct LevelRunPlan {
    int level = 1;
    uint64_t seed = 1;
};

struct LevelRunResult {
    LevelRunPlan plan;
    // The run ended normally and its level line was read; a run that is not ok counts as a loss.
    bool ok = false;
    bool won = false;
    // Read from the level line (ok runs only).
    double seconds = 0.0;
    int earned = 0;
    std::optional<int> kills;
    std::optional<int> headShots;
    std::optional<int> hpLeft;
    // Why a run that is not ok gave no result: how it ended and the last error it printed.
    std::string failure;
};

// Where the game is and what it plays.
struct LevelRunSetup {
    std::filesystem::path game;
    std::filesystem::path content;   // empty: the game's own
    std::filesystem::path scratch;   // each run makes its data folder under here, and removes it
    std::chrono::seconds timeout{300};
};

// "game_level_3": the level template of level 3.
std::string LevelTemplateName(int level);

// Plays it; never throws for a run that goes wrong (that is a result too).
LevelRunResult RunLevel(const LevelRunSetup& setup, LevelRunPlan plan);

// What a finished run's output says: `stdoutText` holds the autoplayer's JSON lines, `stderrText`
// the log's console copy; `ended` is how the process ended ("" for exit 0).
LevelRunResult ReadLevelRun(LevelRunPlan plan, const std::string& ended, const std::string& stdoutText,
                            const std::string& stderrText);

}  // namespace rb::balance
