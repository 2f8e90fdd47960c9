// The content of a road car's parts: placeable by name, and the shapes a part needs are load
// errors naming the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "engine/content/ContentLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "game/road/CarPartWheelMark.h"
#include "game/road/CarPartWheels.h"
#include "game/road/HoodCarPart.h"
#include "game/road/WheelMark.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/game/road/CarPartsFixture.h"

namespace rb {
namespace {

// Car part content is checked from three sides: the registry's type for each component name, the
// real classes in a copy of the run's part model, and the errors from a template that is faulty on
// purpose. The first test needs no world, the second takes its car from the shared fixture, and
// the third writes its template to a content folder before loading it. That last test matches
// errors by file, path and message, then compares the totals, so a surplus error fails it just as
// a missing one does.
TEST(CarPartsContent, EveryPartAndWheelEffectIsPlaceableByItsName) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    const Case cases[] = {
        {"CarPart", typeid(CarPart)},         {"CarPartWheels", typeid(CarPartWheels)},
        {"HoodCarPart", typeid(HoodCarPart)}, {"CarPartWheelMark", typeid(CarPartWheelMark)},
        {"WheelRotate", typeid(WheelRotate)}, {"WheelMark", typeid(WheelMark)},
        {"WheelMarksList", typeid(WheelMarksList)},
    };
    for (const Case& c : cases) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        // Stops the test here on an unknown name, because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
    }
}

using CarPartsTest = test::CarPartsTest;

// The run's part model loads clean (the fixture's Place expects no errors), and every part of it
// keeps its kind and settings through the copy.
TEST_F(CarPartsTest, TheRunsPartModelKeepsEveryPartsKindInTheCopy) {
    test::PartsCar& car = Car();
    EXPECT_EQ(car.carParts.size(), 12u);  // body, glass, hood, bumper, four wheels, four arches
    // Part() hands back a plain CarPart reference, so only the dynamic type shows whether the copy
    // kept the derived class.
    EXPECT_NE(dynamic_cast<HoodCarPart*>(&car.Part("Hood")), nullptr);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NE(dynamic_cast<CarPartWheels*>(&car.Wheel(corner)), nullptr);
        EXPECT_NE(dynamic_cast<CarPartWheelMark*>(&car.Part(std::string(test::kCorners[corner]) + "/Arch")), nullptr);
    }
}

// A content folder of the test's own, so that the faulty templates never touch the run's content.
class CarPartsShapeTest : public contenttest::ContentTest {
protected:
    // The name given here is the one LoadTemplate takes, without folder or extension, and the file
    // must be written before that call.
    void Write(const std::string& name, const std::string& json) { files.Write("templates/" + name + ".json", json); }
};

TEST_F(CarPartsShapeTest, APartsMissingPiecesAreLoadErrorsAtTheirFields) {
    // The order of children and components matters, since the expected paths are built from their
    // indexes: Roof is child 1 and its CarPart is component 1, after the Rigidbody. Fine comes
    // last and must add no error.
    Write("bad_parts", R"({"name": "Parts", "children": [
        {"name": "Door", "components": [{"type": "CarPart"}]},
        {"name": "Roof", "components": [{"type": "Rigidbody"}, {"type": "CarPart", "_reColorablePart": true}]},
        {"name": "Wheel", "components": [{"type": "Rigidbody"}, {"type": "CarPartWheels"}]},
        {"name": "Hood", "components": [{"type": "Rigidbody"}, {"type": "HoodCarPart"}]},
        {"name": "Mark", "components": [{"type": "WheelMark"}]},
        {"name": "SmokyMark", "components": [{"type": "ParticleSystem"}], "children": [
            {"name": "Trail", "components": [{"type": "TrailRenderer"}, {"type": "WheelMark",
             "_trail": {"path": "Parts/SmokyMark/Trail", "type": "TrailRenderer"},
             "_particle": {"path": "Parts/SmokyMark", "type": "ParticleSystem"}}]}]},
        {"name": "Fine", "components": [{"type": "Rigidbody"}, {"type": "MeshRenderer", "_mesh": {"mesh": "box"}},
                                        {"type": "CarPart", "_reColorablePart": true, "_detachablePart": true}]}
    ]})");
    ContentErrors errors;
    // One fault is enough to refuse the template, yet the errors of all the faulty children are
    // gathered in the same load.
    EXPECT_EQ(library.LoadTemplate("bad_parts", errors), nullptr);
    const std::string all = errors.ToString();
    struct Expected {
        const char* path;
        const char* message;
    };
    // An empty message matches any text, so those rows check only the path and the file name.
    // SmokyMark has both its references set: its error is about how the trail is placed, not about
    // a missing piece.
    const Expected expected[] = {
        {"/children/0/components/0", "a car part needs a Rigidbody on its own object"},
        {"/children/1/components/1/_reColorablePart", "a recoloured part needs a MeshRenderer on its own object"},
        {"/children/2/components/1/_wheelMark", ""},
        {"/children/3/components/1/_hoodParticles", ""},
        {"/children/4/components/0/_trail", ""},
        {"/children/4/components/0/_particle", ""},
        {"/children/5/children/0/components/1/_trail", "would wipe the marks already laid"},
    };
    for (const Expected& e : expected) {
        // Searched by content, so the order in which errors are reported does not matter.
        bool found = false;
        for (const ContentError& error : errors.all())
            if (error.path == e.path && error.message.find(e.message) != std::string::npos &&
                error.file.find("bad_parts.json") != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << e.path << " " << e.message << "\n" << all;
    }
    // Seven in all: two for Mark, which lacks both references, and one each for Door, Roof, Wheel,
    // Hood and SmokyMark. An error reported twice would show up here.
    EXPECT_EQ(errors.count(), std::size(expected)) << all;
}

}  // namespace
}  // namespace rb
