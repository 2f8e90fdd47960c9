// Every one of the game's ten levels, started on its own through --debug-level on a fresh data
// folder, loads and can be won by the autoplayer (at a person's skill) on one of seeds 1 to 5: no
// level is broken or out of reach. The levels play side by side, a process each.
#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace rb::test {
namespace {

constexpr int kLevelCount = 10;
constexpr int kSeedsToTry = 5;

// As many games at once as this process has hardware threads.
int HardwareThreads() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

struct LevelOutcome {
    bool present = false;
    int wonOnSeed = 0;
    std::vector<std::string> seeds;  // "seed 1: lost", "seed 2: exit 1, no level line"
    std::string lastDiagnostics;
};

std::string Template(int level) { return "game_level_" + std::to_string(level); }

TEST(TenLevels, EachLoadsThroughTheDebugLevelAndIsWonOnOneOfTheFirstFiveSeeds) {
    if (SanitizedBuild()) GTEST_SKIP() << "a long run: the optimised build plays it";
    std::vector<LevelOutcome> outcomes(kLevelCount + 1);
    std::counting_semaphore<> slots(HardwareThreads());
    {
        std::vector<std::jthread> players;
        for (int level = 1; level <= kLevelCount; ++level) {
            LevelOutcome& outcome = outcomes[static_cast<size_t>(level)];
            outcome.present = std::filesystem::is_regular_file(GameContent() / "templates" / (Template(level) + ".json"));
            if (!outcome.present) continue;
            players.emplace_back([&outcome, &slots, level] {
                for (int seed = 1; seed <= kSeedsToTry && outcome.wonOnSeed == 0; ++seed) {
                    slots.acquire();
                    GameRun run("--headless --autoplay --levels 1 --debug-level " + Template(level) + " --seed " +
                                std::to_string(seed));
                    slots.release();
                    const auto lines = run.LevelLines();
                    const std::string result = lines.size() == 1 ? lines[0].value("result", "?") : "no level line";
                    outcome.seeds.push_back("seed " + std::to_string(seed) + ": " + result + ", exit " +
                                            std::to_string(run.exitCode));
                    if (run.exitCode == 0 && result == "won") outcome.wonOnSeed = seed;
                    else outcome.lastDiagnostics = run.Diagnostics();
                }
            });
        }
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelOutcome& outcome = outcomes[static_cast<size_t>(level)];
        if (!outcome.present) {
            ADD_FAILURE() << "level " << level << " does not exist: there is no content/templates/" << Template(level)
                          << ".json for --debug-level " << Template(level) << " to load";
            continue;
        }
        std::string tried;
        for (const std::string& seed : outcome.seeds) tried += "\n  " + seed;
        EXPECT_NE(outcome.wonOnSeed, 0) << "level " << level << " (" << Template(level)
                                        << ") was won on none of seeds 1-" << kSeedsToTry << ":" << tried
                                        << "\nthe last run:\n" << outcome.lastDiagnostics;
    }
}

}  // namespace
}  // namespace rb::test
