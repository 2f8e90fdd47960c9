// A run of the balance report ends one of four ways, and each is told apart: a clean exit, an
// exit code, a crash, a stop at the deadline; a program that is not there never starts.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/balance/GameProcess.h"

namespace rb::balance {
namespace {

TEST(GameProcess, EachWayARunEndsIsToldApart) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rb-balance-process";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::string described;
        bool clean;
    };
    const std::chrono::seconds timeout{1};
    const Case cases[] = {
        {"a clean exit", {"-c", "echo '{\"result\":\"won\"}'"}, "exit 0", true},
        {"an exit code", {"-c", "exit 3"}, "exit 3", false},
        {"a crash", {"-c", "kill -SEGV $$"}, "crashed (signal 11", false},
        {"the deadline", {"-c", "exec sleep 60"}, "timed out after 1 s", false},
    };
    for (const Case& c : cases) {
        const ProcessEnd end = RunProcess("/bin/sh", c.script, folder / "out.txt", folder / "err.txt", timeout);
        EXPECT_TRUE(end.started) << c.name << ": " << end.error;
        EXPECT_EQ(end.exitedCleanly(), c.clean) << c.name;
        EXPECT_EQ(end.Describe(timeout).rfind(c.described, 0), 0u) << c.name << ": " << end.Describe(timeout);
    }
    std::ifstream out(folder / "out.txt");
    std::stringstream text;
    text << out.rdbuf();
    EXPECT_EQ(text.str(), "") << "each run writes its own output afresh";

    const ProcessEnd missing = RunProcess(folder / "no-such-game", {}, folder / "out.txt", folder / "err.txt", timeout);
    EXPECT_FALSE(missing.started);
    EXPECT_NE(missing.Describe(timeout).find("could not start"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rb::balance
