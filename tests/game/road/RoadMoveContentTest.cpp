// The road's content: placeable by name, and the shapes the road needs are load errors naming the
// file and the field: a chain with no piece, a piece without a body, a turn piece without its
// paths and dollies, a turn that is not of the turn kind.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "game/road/RoadMove.h"
#include "game/road/RoadPart.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Checks the road's content at load time, without running a road. Apart from the registry lookup,
// each case writes small templates into its own folder, loads one by name and compares the paths
// of all reported errors with the expected list, so an extra error fails as surely as a missing
// one. A template that another one uses as a child has to be written before the outer one is
// loaded.
TEST(RoadMoveContent, TheRoadAndItsPiecesArePlaceableByName) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    const Case cases[] = {{"RoadMove", typeid(RoadMove)}, {"RoadPart", typeid(RoadPart)}};
    for (const Case& c : cases) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
    }
}

// A content folder of the test's own, so that the faulty templates never touch the run's content.
class RoadShapeTest : public contenttest::ContentTest {
protected:
    // The name is given bare, as LoadTemplate takes it; the folder and the extension are added
    // here.
    void Write(const std::string& name, const std::string& json) { files.Write("templates/" + name + ".json", json); }

    // Returns the error paths in the order they were reported, and an empty list for a clean load.
    // Each error must also name the loaded template's file, so a fault blamed on a child template,
    // such as the piece inside a road, fails here even when its path looks right.
    std::vector<std::string> ErrorPaths(const std::string& name) {
        ContentErrors errors;
        library.LoadTemplate(name, errors);
        std::vector<std::string> paths;
        for (const ContentError& e : errors.all()) {
            EXPECT_NE(e.file.find(name + ".json"), std::string::npos) << e.file;
            paths.push_back(e.path);
        }
        return paths;
    }
};

// A straight piece of its own, with a body and an inner object.
constexpr const char* kPiece = R"({"name": "Piece", "components": [
    {"type": "Rigidbody", "_isKinematic": true},
    {"type": "RoadPart", "_objectToRotate": {"path": "Piece/Model", "type": "Transform"}}],
    "children": [{"name": "Model"}]})";

TEST_F(RoadShapeTest, ARoadWithoutPiecesIsALoadErrorAtTheChain) {
    Write("piece", kPiece);
    struct Case {
        const char* name;
        const char* road;
    };
    // The field left out and the field given as an empty list are two ways to have no piece, and
    // both must end in the same single error.
    const Case cases[] = {
        {"no_chain", R"({"type": "RoadMove", "_moveSpeed": 20, "_minRange": 40})"},
        {"empty_chain", R"({"type": "RoadMove", "_moveSpeed": 20, "_minRange": 40, "_renewableRoad": []})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The road does have a sound piece as its child, so the chain that fails to name it is the
        // only fault. RoadMove is the sole component, hence index 0 in the expected path.
        Write(c.name, std::string(R"({"name": "Road", "components": [)") + c.road +
                          R"(], "children": [{"template": "piece", "name": "Piece 0"}]})");
        EXPECT_EQ(ErrorPaths(c.name), std::vector<std::string>{"/components/0/_renewableRoad"});
    }
}

// The counterpart of the faulty roads: the same road with its chain filled in. It shows that one
// piece is enough and that _turn may be left out. The child is renamed to Piece 0 while its
// template still refers to Piece/Model, so both ways of naming must resolve.
TEST_F(RoadShapeTest, ARoadWithOnePieceLoadsClean) {
    Write("piece", kPiece);
    Write("one_piece", R"({"name": "Road", "components": [
        {"type": "RoadMove", "_moveSpeed": 20, "_minRange": 40,
         "_renewableRoad": [{"path": "Road/Piece 0", "type": "RoadPart"}]}],
        "children": [{"template": "piece", "name": "Piece 0"}]})");
    EXPECT_TRUE(ErrorPaths("one_piece").empty());
}

// Piece 1 exists and is a complete RoadPart, so the reference itself resolves; only its kind is
// wrong, as the piece template sets no _type.
TEST_F(RoadShapeTest, AStraightPieceAsTheTurnIsALoadErrorAtTheTurn) {
    Write("piece", kPiece);
    Write("straight_turn", R"({"name": "Road", "components": [
        {"type": "RoadMove", "_moveSpeed": 20, "_minRange": 40,
         "_renewableRoad": [{"path": "Road/Piece 0", "type": "RoadPart"}],
         "_turn": {"path": "Road/Piece 1", "type": "RoadPart"}}],
        "children": [{"template": "piece", "name": "Piece 0"}, {"template": "piece", "name": "Piece 1"}]})");
    EXPECT_EQ(ErrorPaths("straight_turn"), std::vector<std::string>{"/components/0/_turn"});
}

// The body is a component beside RoadPart and not one of its fields, so the error points at the
// component as a whole. Without the Rigidbody in front, RoadPart is at index 0.
TEST_F(RoadShapeTest, APieceWithoutABodyIsALoadError) {
    Write("no_body", R"({"name": "Piece", "components": [
        {"type": "RoadPart", "_objectToRotate": {"path": "Piece/Model", "type": "Transform"}}],
        "children": [{"name": "Model"}]})");
    EXPECT_EQ(ErrorPaths("no_body"), std::vector<std::string>{"/components/0"});
}

// The body, the inner object and the player's path are all given, which leaves four fields
// missing. All four must be reported in one load, not just the first, and the list comparison
// fixes their order too. RoadPart follows the Rigidbody, so the paths carry index 1.
TEST_F(RoadShapeTest, ATurnPieceWithoutItsPathsAndDolliesIsALoadErrorAtEachField) {
    Write("bare_turn", R"({"name": "Turn", "components": [
        {"type": "Rigidbody", "_isKinematic": true},
        {"type": "RoadPart", "_type": "Turn", "_objectToRotate": {"path": "Turn/Model", "type": "Transform"},
         "_playerPath": {"path": "Turn/PlayerPath", "type": "BezierPath"}}],
        "children": [{"name": "Model"}, {"name": "PlayerPath", "components": [
            {"type": "BezierPath", "_points": [[0, 0, 0], [0, 0, 3], [0, 0, 7], [0, 0, 10]]}]}]})");
    EXPECT_EQ(ErrorPaths("bare_turn"),
              (std::vector<std::string>{"/components/1/_enemiesPath", "/components/1/_attackPointsPath",
                                        "/components/1/_playerDolly", "/components/1/_attackPointsDolly"}));
}

}  // namespace
}  // namespace rb
