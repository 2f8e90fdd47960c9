/*
 * Plays one level on one seed in a child process and reads back how it went. RunLevel gives the
 * run its own folder, has RunProcess catch the game's output there, and passes that text and the
 * way the process ended to ReadLevelRun, which works on text alone. A run that ended badly or
 * printed no level line becomes a result with a failure text. The folder is removed once both
 * output files have been read.
 */
#include "app/balance/LevelRun.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/balance/GameProcess.h"

namespace rb::balance {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A key that is absent or holds no number, such as null, gives none rather than 0, so it stays out
// of the means.
std::optional<int> OptionalInt(const nlohmann::json& line, const char* key) {
    const auto found = line.find(key);
    if (found == line.end() || !found->is_number()) return std::nullopt;
    return found->get<int>();
}

// The last line the game logged as an error, else its last line at all: why it stopped.
std::string LastError(const std::string& stderrText) {
    std::istringstream in(stderrText);
    std::string last, lastError;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        last = line;
        if (line.find("error") != std::string::npos || line.find("critical") != std::string::npos) lastError = line;
    }
    return lastError.empty() ? last : lastError;
}

}  // namespace

std::string LevelTemplateName(int level) { return "game_level_" + std::to_string(level); }

LevelRunResult ReadLevelRun(LevelRunPlan plan, const std::string& ended, const std::string& stdoutText,
                            const std::string& stderrText) {
    LevelRunResult result;
    result.plan = plan;
    std::optional<nlohmann::json> levelLine;
    std::istringstream in(stdoutText);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() != '{') continue;
        // Parses without exceptions: a line that starts like JSON but is broken comes back
        // discarded and is passed over. Of several level lines the last one counts.
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object() && parsed.contains("result")) levelLine = std::move(parsed);
    }
    // How the process ended outranks its output: a run that timed out is a failure even if it had
    // printed a level line.
    std::string failure = ended;
    if (failure.empty() && !levelLine) failure = "no level line";
    if (!failure.empty()) {
        const std::string why = LastError(stderrText);
        result.failure = why.empty() ? failure : failure + ": " + why;
        return result;
    }
    const nlohmann::json& line = *levelLine;
    result.ok = true;
    result.won = line.value("result", "") == "won";
    result.seconds = line.value("seconds", 0.0);
    result.earned = line.value("earned", 0);
    result.kills = OptionalInt(line, "kills");
    result.headShots = OptionalInt(line, "head_shots");
    result.hpLeft = OptionalInt(line, "hp_left");
    return result;
}

LevelRunResult RunLevel(const LevelRunSetup& setup, LevelRunPlan plan) {
    // Level and seed in the name, as in level3-seed7, keep runs side by side apart.
    const std::filesystem::path folder =
        setup.scratch / ("level" + std::to_string(plan.level) + "-seed" + std::to_string(plan.seed));
    std::error_code ec;
    // Leftovers could hand this run an old store, so they go first. Creating the data folder also
    // makes its parent, which must exist before RunProcess opens out.txt and err.txt in it.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder / "data", ec);
    std::vector<std::string> arguments{"--headless", "--autoplay", "--levels", "1",
                                       "--debug-level", LevelTemplateName(plan.level),
                                       "--seed", std::to_string(plan.seed),
                                       "--data", (folder / "data").string()};
    if (!setup.content.empty()) {
        arguments.push_back("--content");
        arguments.push_back(setup.content.string());
    }
    const ProcessEnd end = RunProcess(setup.game, arguments, folder / "out.txt", folder / "err.txt", setup.timeout);
    LevelRunResult result = ReadLevelRun(plan, end.exitedCleanly() ? std::string() : end.Describe(setup.timeout),
                                         ReadText(folder / "out.txt"), ReadText(folder / "err.txt"));
    std::filesystem::remove_all(folder, ec);
    return result;
}

}  // namespace rb::balance
