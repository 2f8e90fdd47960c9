#pragma once
// One run of the built game, as a player's machine runs it: a fresh data folder, the command line,
// then what the run left behind: its stdout lines (the autoplayer's JSON), its exit code, the
// saved store (through --dump-store), the analytics events and the log.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rb::test {

// The sanitised build plays the one-level runs (won, lost, a scene without a level); the longer
// ones (several levels, repeated seeds, a drawn window) run in the optimised build only, where the
// same game plays twenty times faster, to keep the whole suite inside its time on two cores.
inline bool SanitizedBuild() {
#ifdef RB_E2E_SANITIZED
    return true;
#else
    return false;
#endif
}

inline std::filesystem::path GameBinary() { return std::filesystem::path(RB_TEST_BINARY_DIR).parent_path() / "roadblaze"; }
inline std::filesystem::path GameContent() { return std::filesystem::path(RB_SOURCE_DIR) / "content"; }

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

struct AnalyticsEvent {
    std::string name;
    nlohmann::json parameters;
};

class GameRun {
public:
    // Runs the game with `arguments` (the data folder is added) in a folder of its own.
    explicit GameRun(const std::string& arguments) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::temp_directory_path() /
                  ("rb-e2e-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                   std::to_string(_runNumber++));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        const std::string command = GameBinary().string() + " --data " + data().string() + " " + arguments + " > " +
                                    (_folder / "out.txt").string() + " 2> " + (_folder / "err.txt").string();
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        for (const std::string& line : Lines(ReadFile(_folder / "out.txt")))
            if (!line.empty() && line.front() == '{') json.push_back(nlohmann::json::parse(line));
        log = ReadFile(data() / "roadblaze.log");
        for (const std::string& line : Lines(ReadFile(data() / "analytics.jsonl"))) {
            const nlohmann::json event = nlohmann::json::parse(line);
            events.push_back({event.at("event").get<std::string>(), event.value("parameters", nlohmann::json::object())});
        }
        const std::string dump = (_folder / "store.txt").string();
        if (std::system((GameBinary().string() + " --data " + data().string() + " --dump-store > " + dump).c_str()) == 0)
            for (const std::string& line : Lines(ReadFile(dump))) {
                const nlohmann::json entry = nlohmann::json::parse(line);
                store[entry.at("key").get<std::string>()] = entry.at("value");
            }
        storeText = ReadFile(dump);
    }
    ~GameRun() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(_folder);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    std::filesystem::path data() const { return _folder / "data"; }
    // The autoplayer's lines: one per level, then the totals.
    std::vector<nlohmann::json> LevelLines() const {
        std::vector<nlohmann::json> lines;
        for (const nlohmann::json& line : json)
            if (line.contains("result")) lines.push_back(line);
        return lines;
    }
    nlohmann::json Totals() const { return json.empty() ? nlohmann::json() : json.back(); }
    std::optional<int64_t> Int(const std::string& key) const {
        const auto found = store.find(key);
        if (found == store.end() || !found->second.is_number_integer()) return std::nullopt;
        return found->second.get<int64_t>();
    }
    // The events as "name{parameters}" in order, the timestamps left out.
    std::vector<std::string> EventList() const {
        std::vector<std::string> list;
        for (const AnalyticsEvent& e : events) list.push_back(e.name + e.parameters.dump());
        return list;
    }
    std::string Diagnostics() const {
        return "exit " + std::to_string(exitCode) + "\n--- out\n" + ReadFile(_folder / "out.txt") + "--- err\n" +
               ReadFile(_folder / "err.txt").substr(0, 4000) + "--- log tail\n" +
               log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    }

    int exitCode = -1;
    std::vector<nlohmann::json> json;
    std::vector<AnalyticsEvent> events;
    std::map<std::string, nlohmann::json> store;
    std::string storeText;
    std::string log;

private:
    std::filesystem::path _folder;
    static inline std::atomic<int> _runNumber = 0;  // runs may be started from several threads at once
};

// "level_start{0}" style names for the events a test expects.
inline std::string Level(const char* event, int level) {
    return std::string(event) + nlohmann::json{{"level", level}}.dump();
}
inline std::string LevelStart(int level) {
    return "level_start" + nlohmann::json{{"level", level}, {"mode", "default"}, {"difficulty", "easy"}}.dump();
}
inline std::string Tutorial(const char* step, int number) {
    return "tutoral" + nlohmann::json{{"step_name", step}, {"step_num", number}}.dump();
}

}  // namespace rb::test
