// Validation of a whole content folder: every file checked, every error listed, nothing woken.
#include <gtest/gtest.h>

#include "engine/content/ContentValidator.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

namespace rb::contenttest {
namespace {

// The template and the asset refer to each other: car/red uses Fast, and Fast points back at
// car/red. A circle like this is valid content and must give no error.
TEST(Validation, ACleanFolderHasNoErrorsAndWakesNothing) {
    TempContent folder;
    folder.Write("scenes/index.json", R"({"scenes": ["boot", "level"]})");
    folder.Write("scenes/boot.json", R"({"objects": [{"name": "Boot", "components": [{"type": "Waker"}]}]})");
    folder.Write("scenes/level.json", R"({"objects": [{"template": "car/red"}]})");
    folder.Write("templates/car/red.json", R"({"name": "Red", "components": [{"type": "Probe", "_settings": {"asset": "Fast"}}, {"type": "Waker"}]})");
    folder.Write("assets/Fast.json", R"({"type": "TestSettings", "_template": {"template": "car/red"}})");
    // The log outlives a single test, so entries left by an earlier one would make the check for
    // emptiness fail.
    Waker::log().clear();
    const ValidationReport report = ValidateContent(folder.root());
    EXPECT_TRUE(report.ok()) << report.errors.ToString();
    // Three files lie in the scenes folder, but index.json is the list of scenes and is not
    // counted as one.
    EXPECT_EQ(report.scenes, 2);
    EXPECT_EQ(report.templates, 1);
    EXPECT_EQ(report.assets, 1);
    EXPECT_TRUE(Waker::log().empty()) << "validation builds objects but never wakes them";
    // The summary uses the singular for a count of one, as in "1 template".
    EXPECT_EQ(report.Summary(folder.root()), folder.root().string() + ": 2 scenes, 1 template, 1 asset: no errors");
}

TEST(Validation, EveryErrorOfEveryFileIsListed) {
    TempContent folder;
    // The index holds two mistakes of its own, a repeated name and a name without a file. It
    // leaves out broken and level, and the error expected for broken.json shows that unlisted
    // scenes are checked too.
    folder.Write("scenes/index.json", R"({"scenes": ["boot", "boot", "missing"]})");
    folder.Write("scenes/boot.json", R"({"objects": [{"name": "Boot", "components": [{"type": "Probe", "_speed": 20}]}]})");
    // The text stops after 13 characters, which is why the error is expected at column 14, just
    // past its end.
    folder.Write("scenes/broken.json", "{\"objects\": [");
    folder.Write("templates/car.json", R"({"name": "Car", "components": [{"type": "Probe", "_gear": "Fifth"}]})");
    // Needy has three required fields and only "_weight" is given, so two errors are expected from
    // this one component.
    folder.Write("templates/unused.json", R"({"name": "Unused", "components": [{"type": "Needy", "_weight": 1}]})");
    folder.Write("assets/Fast.json", R"({"type": "TestSettings", "_damage": -3})");
    // The content is valid here, and only the space in the file name makes it an error.
    folder.Write("assets/Two words.json", R"({"type": "TestSettings"})");
    // Places the faulty car twice, which must not repeat the error that belongs to car.json.
    folder.Write("scenes/level.json", R"({"objects": [{"template": "car"}, {"template": "car"}]})");

    const ValidationReport report = ValidateContent(folder.root());
    EXPECT_FALSE(report.ok());
    const std::vector<std::string> expected = {
        folder.File("scenes/index.json") + ": /scenes/1: \"boot\" is listed twice",
        folder.File("scenes/index.json") + ": /scenes/2: no scene \"missing\"",
        folder.File("scenes/boot.json") + ": /objects/0/components/0/_speed: 20 is above the maximum 10",
        folder.File("scenes/broken.json") + ": line 1, column 14: malformed JSON",
        folder.File("templates/car.json") + ": /components/0/_gear: unknown value \"Fifth\"",
        folder.File("templates/unused.json") + ": /components/0/_probe: required reference is missing",
        folder.File("templates/unused.json") + ": /components/0/_settings: required asset is missing",
        folder.File("assets/Fast.json") + ": /_damage: -3 is below the minimum 0",
        folder.File("assets/Two words.json") + ": \"Two words\" is not a usable asset name",
    };
    // The loop finds missing errors and the count below finds extra ones, so together they fix the
    // whole set. The order of the errors is left open.
    for (const std::string& e : expected) EXPECT_TRUE(report.errors.Contains(e)) << e << "\n" << report.errors.ToString();
    EXPECT_EQ(report.errors.count(), expected.size()) << "the car's error once, for all its uses\n"
                                                       << report.errors.ToString();
}

// A folder that does not exist comes back as an ordinary report with an error in it, so callers
// need no separate check beforehand.
TEST(Validation, AMissingFolderIsAnError) {
    const ValidationReport report = ValidateContent("/nonexistent/roadblaze-content");
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(report.errors.Contains("/nonexistent/roadblaze-content: missing content folder"));
}

}  // namespace
}  // namespace rb::contenttest
