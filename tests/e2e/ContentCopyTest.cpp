// The game run on a changed copy of its content (--content): a wave left with one fight position
// for its cars still sends them one after another and the level is still won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/e2e/GameRun.h"

namespace rb::test {
namespace {

// Every wave of the level keeps only its first fight position.
int KeepOneFightPosition(nlohmann::json& node) {
    int changed = 0;
    if (node.is_object()) {
        if (node.value("type", "") == "EnemyWave" && node.contains("_fightPositions") &&
            node["_fightPositions"].size() > 1) {
            node["_fightPositions"] = nlohmann::json::array({node["_fightPositions"][0]});
            ++changed;
        }
        for (auto& [key, value] : node.items()) changed += KeepOneFightPosition(value);
    } else if (node.is_array()) {
        for (auto& value : node) changed += KeepOneFightPosition(value);
    }
    return changed;
}

TEST(ContentCopy, AWaveWithOneFightPositionLogsItAndIsStillWon) {
    if (SanitizedBuild()) GTEST_SKIP() << "a long run: the optimised build plays it";
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "rb-e2e-one-position-content";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(GameContent(), copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path level = copy / "templates" / "game_level_1.json";
    nlohmann::json tree = nlohmann::json::parse(ReadFile(level));
    ASSERT_GT(KeepOneFightPosition(tree), 0) << "level 1 has a wave with several fight positions";
    std::ofstream(level) << tree.dump(2);

    GameRun run("--headless --autoplay --levels 1 --seed 1 --content " + copy.string());
    EXPECT_EQ(run.exitCode, 0) << run.Diagnostics();
    const auto lines = run.LevelLines();
    ASSERT_EQ(lines.size(), 1u) << run.Diagnostics();
    EXPECT_EQ(lines[0]["result"], "won") << run.Diagnostics();
    EXPECT_NE(run.log.find("No Available FightPosition"), std::string::npos) << run.Diagnostics();
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(copy);
}

}  // namespace
}  // namespace rb::test
