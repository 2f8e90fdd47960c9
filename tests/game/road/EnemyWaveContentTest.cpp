// The waves' content: placeable by name, and a wave with no position to send its cars to is a
// load error naming the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "engine/content/ContentLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "game/road/EnemyWave.h"
#include "game/road/EnemyWavesList.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

TEST(EnemyWaveContent, WavesAndTheirListArePlaceableByName) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    const Case cases[] = {{"EnemyWave", typeid(EnemyWave)}, {"EnemyWavesList", typeid(EnemyWavesList)}};
    for (const Case& c : cases) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
    }
}

// A content folder of the test's own, so that the faulty templates never touch the run's content.
class EnemyWaveShapeTest : public contenttest::ContentTest {
protected:
    void Write(const std::string& name, const std::string& json) { files.Write("templates/" + name + ".json", json); }
};

TEST_F(EnemyWaveShapeTest, AWaveWithoutFightPositionsIsALoadErrorAtTheField) {
    struct Case {
        const char* name;
        const char* wave;
    };
    const Case cases[] = {
        {"no_positions", R"({"type": "EnemyWave"})"},
        {"empty_positions", R"({"type": "EnemyWave", "_fightPositions": []})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, std::string(R"({"name": "Wave", "components": [)") + c.wave + "]}");
        ContentErrors errors;
        library.LoadTemplate(c.name, errors);
        ASSERT_EQ(errors.count(), 1u) << errors.ToString();
        const ContentError& error = errors.all().front();
        EXPECT_EQ(error.path, "/components/0/_fightPositions");
        EXPECT_NE(error.file.find(std::string(c.name) + ".json"), std::string::npos) << error.file;
    }
}

// The same wave with one position loads clean.
TEST_F(EnemyWaveShapeTest, AWaveWithAPositionLoadsClean) {
    Write("one_position", R"({"name": "Wave", "components": [
        {"type": "EnemyWave", "_fightPositions": [{"path": "Wave/P1", "type": "FightPosition"}]}],
        "children": [{"name": "P1", "components": [{"type": "FightPosition"}]}]})");
    ContentErrors errors;
    EXPECT_NE(library.LoadTemplate("one_position", errors), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.ToString();
}

}  // namespace
}  // namespace rb
