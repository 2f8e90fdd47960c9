// roadblaze-balance: the balance report. Autoplays every level (through the game's --debug-level)
// over many seeds, in parallel, each run in a data folder of its own, and prints per level the win
// rate and the means of game time, kills, head shots, money earned and hit points left; writes the
// same as JSON, and checks the difficulty curve. `make balance` runs it on the release build.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/balance/BalanceReport.h"
#include "app/balance/LevelList.h"
#include "app/balance/LevelRun.h"

namespace {

using namespace rb::balance;

// Scripts can tell a curve that missed its bounds (1) from a report that was never finished (2):
// besides bad arguments, 2 covers a missing game or template and any exception that reaches main.
constexpr int kExitOk = 0;
constexpr int kExitCurveOutOfBounds = 1;
constexpr int kExitBadInput = 2;

struct Options {
    std::string levels;  // empty: every level template found
    int seeds = 20;
    int jobs = 0;        // 0: one per hardware thread this process may use
    std::string json = std::string(RB_SOURCE_DIR) + "/build/balance.json";
    bool markdown = false;
    std::string game;    // empty: the roadblaze beside this program
    std::string content; // empty: the game's own content
    int timeoutSeconds = 300;
    bool curveCheck = true;
};

// The hardware threads this process may run on (a taskset narrows them), at least one.
int HardwareThreads() {
    cpu_set_t set;
    // The affinity mask counts only the CPUs this process was given: under `taskset -c 0-3` it
    // yields 4 on a 16-thread machine. If the call fails, the fallback is the whole machine's
    // count, which the standard lets be 0 when unknown, hence the floor of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1u, std::thread::hardware_concurrency());
}

// Follows Linux's link to the running executable, so the game beside it is found whatever folder
// the command was started from; if the link can't be read, the current folder stands in.
std::filesystem::path ThisProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

// Plays every run, `jobs` at a time; reports each failed one as it comes.
BalanceReport PlayAll(const LevelRunSetup& setup, const std::vector<LevelRunPlan>& runs, int jobs) {
    BalanceReport report;
    std::mutex lock;
    std::atomic<size_t> next{0};
    {
        // The inner scope matters: a jthread joins in its destructor, so closing the block waits
        // for every worker. Declared at function level, the vector would still be alive when
        // `report` is returned, with threads possibly still adding to it.
        std::vector<std::jthread> workers;
        for (int i = 0; i < jobs; ++i)
            workers.emplace_back([&] {
                // The shared counter hands each index to exactly one worker, so a slow run holds
                // up only its own thread. With 3 runs and 2 workers, 0, 1 and 2 are played, and
                // the draws of 3 and 4 end the two loops.
                for (size_t n = next++; n < runs.size(); n = next++) {
                    LevelRunResult result = RunLevel(setup, runs[n]);
                    // Taken only after the run is over, so the games play in parallel while the
                    // report and the failure lines are touched by one thread at a time. Results
                    // arrive in finishing order, not in the order of `runs`.
                    const std::lock_guard guard(lock);
                    if (!result.ok)
                        std::fprintf(stderr, "balance: level %d, seed %llu failed (a loss): %s\n", result.plan.level,
                                     static_cast<unsigned long long>(result.plan.seed), result.failure.c_str());
                    // The move comes last because the failure message above still reads the
                    // result. Failed runs are added too, so they count in the report.
                    report.Add(std::move(result));
                }
            });
    }
    return report;
}

int Run(const Options& options) {
    const std::filesystem::path content =
        options.content.empty() ? std::filesystem::path(RB_SOURCE_DIR) / "content" : std::filesystem::path(options.content);
    LevelRunSetup setup;
    setup.game = options.game.empty() ? ThisProgramFolder() / "roadblaze" : std::filesystem::path(options.game);
    // Passed on as given, even when empty; the resolved `content` above serves only to find and
    // check levels here.
    setup.content = options.content;
    setup.timeout = std::chrono::seconds(options.timeoutSeconds);
    if (!std::filesystem::is_regular_file(setup.game)) {
        std::fprintf(stderr, "balance: no game at %s (build it, or name it with --game)\n", setup.game.c_str());
        return kExitBadInput;
    }

    std::vector<int> levels;
    try {
        levels = options.levels.empty() ? FindLevels(content) : ParseLevels(options.levels);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "balance: %s\n", e.what());
        return kExitBadInput;
    }
    if (levels.empty()) {
        std::fprintf(stderr, "balance: no game_level_N template in %s\n", (content / "templates").c_str());
        return kExitBadInput;
    }
    // Checked for every level before anything is played, so a mistyped number stops the program at
    // once instead of showing up as a row of lost runs.
    for (int level : levels) {
        const std::filesystem::path file = content / "templates" / (LevelTemplateName(level) + ".json");
        if (!std::filesystem::is_regular_file(file)) {
            std::fprintf(stderr, "balance: level %d has no template: %s is missing\n", level, file.c_str());
            return kExitBadInput;
        }
    }

    std::vector<LevelRunPlan> runs;
    for (int level : levels)
        for (int seed = 1; seed <= options.seeds; ++seed) runs.push_back({level, static_cast<uint64_t>(seed)});
    // No more workers than runs: one level with 4 seeds uses 4 threads even if 16 are allowed. It
    // can't drop to 0, as `levels` isn't empty here and the command line takes only a positive
    // seed count.
    const int jobs = std::min<int>(options.jobs > 0 ? options.jobs : HardwareThreads(), static_cast<int>(runs.size()));

    // The process id keeps two reports running at the same time out of each other's folders.
    setup.scratch = std::filesystem::temp_directory_path() / ("roadblaze-balance-" + std::to_string(getpid()));
    std::filesystem::create_directories(setup.scratch);
    std::fprintf(stderr, "balance: %zu levels x %d seeds = %zu runs, %d at a time, with %s\n", levels.size(),
                 options.seeds, runs.size(), jobs, setup.game.c_str());
    const BalanceReport report = PlayAll(setup, runs, jobs);
    std::error_code ec;
    // The error code overload doesn't throw, so a folder that can't be removed doesn't cost the
    // results just gathered.
    std::filesystem::remove_all(setup.scratch, ec);

    // With the check off the list stays empty, so the JSON then says "ok": true beside "checked":
    // false; read the two together.
    const std::vector<std::string> problems = options.curveCheck ? report.CurveProblems() : std::vector<std::string>{};
    // Only the table goes to stdout; progress and problems go to stderr, so the table can be piped
    // to a file by itself. The flush puts it ahead of the messages that follow.
    std::fputs(options.markdown ? report.Markdown().c_str() : report.Table().c_str(), stdout);
    std::fflush(stdout);

    nlohmann::json json = report.Json();
    json["seeds"] = options.seeds;
    json["curve"] = {{"checked", options.curveCheck}, {"ok", problems.empty()}, {"problems", problems}};
    const std::filesystem::path jsonPath(options.json);
    // A bare file name such as `out.json` has no parent folder to create. A failure here isn't
    // reported by itself; it shows when the file can't be opened.
    if (jsonPath.has_parent_path()) std::filesystem::create_directories(jsonPath.parent_path(), ec);
    std::ofstream out(jsonPath);
    out << json.dump(2) << "\n";
    // A file that couldn't be written is only reported: the exit code still follows the curve
    // alone.
    if (!out) std::fprintf(stderr, "balance: could not write %s\n", jsonPath.c_str());
    else std::fprintf(stderr, "balance: wrote %s\n", jsonPath.c_str());

    if (!options.curveCheck) return kExitOk;
    if (problems.empty()) {
        std::fprintf(stderr, "balance: the difficulty curve keeps its bounds\n");
        return kExitOk;
    }
    for (const std::string& problem : problems) std::fprintf(stderr, "balance: curve out of bounds: %s\n", problem.c_str());
    return kExitCurveOutOfBounds;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"roadblaze-balance: autoplays every level over many seeds and checks the difficulty curve"};
    Options options;
    app.add_option("--levels", options.levels,
                   "levels to play: a count (4: levels 1 to 4) or a list (1,3,7-9); default every game_level_N "
                   "template in the content folder");
    app.add_option("--seeds", options.seeds, "seeds 1 to N for every level")->check(CLI::PositiveNumber);
    app.add_option("--jobs", options.jobs, "runs at a time (default: one per hardware thread)")
        ->check(CLI::PositiveNumber);
    app.add_option("--json", options.json, "where the JSON report goes")->capture_default_str();
    app.add_flag("--markdown", options.markdown, "print the table as Markdown (for the README)");
    app.add_option("--game", options.game, "the game binary (default: roadblaze beside this program)");
    app.add_option("--content", options.content, "content folder the game loads and the levels are found in");
    app.add_option("--timeout", options.timeoutSeconds, "wall seconds a run may take before it is stopped (a loss)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // A callback, since the flag turns off an option that is on by default.
    app.add_flag("--no-curve-check", [&](int64_t) { options.curveCheck = false; },
                 "print and write the report but do not hold the curve to its bounds (partial runs)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 signals `--help` by an exception as well: `exit` prints the text and returns 0 for
        // it, and a nonzero code of its own for real errors, folded here into the one code for bad
        // input.
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitBadInput;
    }
    try {
        // Catches what Run lets through, such as a scratch folder that can't be created.
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "balance: %s\n", e.what());
        return kExitBadInput;
    }
}
