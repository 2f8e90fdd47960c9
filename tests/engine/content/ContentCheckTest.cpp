// A component's own content checks: its shape rules are load errors at the file and JSON path of
// the field, once per component (a template's once, however many objects place it), and a check
// never brings the load down.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

namespace rb::contenttest {
namespace {

// Every check that ran, as "<type> on <object>": tests count them.
std::vector<std::string>& ChecksRun() {
    // A local static is built on first use and then shared by the whole run, so entries outlive a
    // test until somebody clears them.
    static std::vector<std::string> log;
    return log;
}

class ConvoySettings final : public Asset {
public:
    std::vector<int> _gears;
    void Fields(FieldVisitor& v) override { v("_gears", _gears); }
    void CheckContent(ContentCheck& check) const override {
        // Logged before the rule is applied, so a check that finds a fault is counted like one
        // that passes.
        ChecksRun().push_back("ConvoySettings " + name());
        // The name passed here becomes the last part of the reported path, so it must match the
        // name in Fields: "_gears" is reported as /_gears in the asset's file.
        check.NotEmpty("_gears", _gears);
    }
};

// Drives through its lanes: at least one, never the same lane twice, and a speed for every waypoint.
class Convoy final : public Component {
public:
    std::vector<Ref<GameObject>> _lanes;
    std::vector<Vector3> _waypoints;
    std::vector<float> _speeds;
    std::shared_ptr<ConvoySettings> _settings;
    void Fields(FieldVisitor& v) override {
        v("_lanes", _lanes);
        v("_waypoints", _waypoints);
        v("_speeds", _speeds);
        v("_settings", _settings);
    }
    void CheckContent(ContentCheck& check) const override {
        // Uses the name the object has when the check runs. A template's own check and that of an
        // overridden instance can therefore be told apart in the log, as long as the instance has
        // a name of its own.
        ChecksRun().push_back("Convoy on " + gameObject().name());
        check.NotEmpty("_lanes", _lanes);
        // Compares each lane with the ones before it, so the repeat is blamed and not the first
        // entry: for L1, L2, L1 the match is found at i = 2, j = 0 and reported at _lanes/2. Unset
        // entries are skipped; two of them would otherwise compare equal, and the message needs a
        // lane to take the name from.
        for (size_t i = 1; i < _lanes.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (_lanes[i] && _lanes[i] == _lanes[j]) {
                    check.Error("_lanes/" + std::to_string(i), "the lane \"" + _lanes[i]->name() + "\" is listed twice");
                    // One error for each repeated entry: in L1, L1, L1 the third matches both
                    // earlier ones but is reported once.
                    break;
                }
        // The error lands on the second list, with the first as the measure: two waypoints and one
        // speed give "_speeds: must have as many entries as _waypoints (2), has 1". Two empty
        // lists agree.
        check.SameLength("_waypoints", _waypoints, "_speeds", _speeds);
    }
};

// Follows its leader; its check uses the required reference without asking whether it is set.
class Escort final : public Component {
public:
    Ref<GameObject> _leader;
    // Required is what lets CheckContent use _leader without a test: loading reports the missing
    // reference itself and must then leave this check out.
    void Fields(FieldVisitor& v) override { v("_leader", _leader, Required{}); }
    void CheckContent(ContentCheck& check) const override {
        // Reads the leader's name before anything else, so running this check with an unset leader
        // would fail at once instead of passing unnoticed.
        ChecksRun().push_back("Escort on " + gameObject().name() + " following " + _leader->name());
        if (_leader == &gameObject()) check.Error("_leader", "an escort cannot follow itself");
    }
};

// A check with a fault of its own: it throws.
class Fragile final : public Component {
public:
    // The text of the exception is expected to turn up in the load error, behind the name of the
    // component.
    void CheckContent(ContentCheck&) const override { throw std::out_of_range("no clip named \"Run\""); }
};

// These constants register the types while the program starts, before the tests run. The string is
// the name that "type" takes in JSON, and it is also the one shown when a check fails.
const ComponentRegistration<Convoy> kConvoy{"Convoy"};
const ComponentRegistration<Escort> kEscort{"Escort"};
const ComponentRegistration<Fragile> kFragile{"Fragile"};
const AssetRegistration<ConvoySettings> kConvoySettings{"ConvoySettings"};

// A scene whose first object carries `convoy`, with two lanes it may name by id.
std::string SceneWith(const std::string& convoy) {
    // The convoy is the first component of the first object, so its faults are at
    // /objects/0/components/0. The lanes come later in the file, so their ids are used before the
    // objects that own them appear.
    return R"({"objects": [{"name": "Convoy", "components": [)" + convoy +
           R"(]}, {"name": "L1", "id": "l1"}, {"name": "L2", "id": "l2"}]})";
}

// A convoy template that is right as it stands: one lane inside it, two waypoints with speeds.
constexpr const char* kGoodConvoyTemplate = R"({
    "name": "Convoy",
    "components": [{"type": "Convoy", "_lanes": [{"id": "lane"}], "_waypoints": [[0, 0, 0], [0, 0, 50]],
                    "_speeds": [10, 20]}],
    "children": [{"name": "Lane", "id": "lane"}, {"name": "Spare", "id": "spare"}]
})";

class ContentChecks : public ContentTest {
protected:
    // The fixture is built anew for each test, so each starts with an empty log whatever ran
    // before it.
    ContentChecks() { ChecksRun().clear(); }

    // The errors of loading scenes/s.json, one string each.
    std::vector<std::string> LoadErrors() {
        const SceneLoadResult result = manager.LoadScene("s");
        std::vector<std::string> out;
        for (const ContentError& e : result.errors.all()) out.push_back(e.ToString());
        return out;
    }
};

TEST_F(ContentChecks, EachFaultIsOneErrorAtItsFileAndFieldPath) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // scenes/s.json is the scene loaded
        // Not always the scene: a fault in a template or an asset is reported in that file, with a
        // path that starts at its own root.
        std::string file;
        std::string expected;  // after "<file>: "
    };
    // Indexes in the paths count from 0. In the tree case Column is the second object and Convoy
    // the second component after Waker, which gives /objects/1/children/0/components/1. A template
    // file is itself one object, so its paths begin at /children or /components with no /objects
    // in front. Its Convoy has one speed and no waypoints, hence "(0), has 1".
    const Case cases[] = {
        {"no lanes",
         {{"scenes/s.json", SceneWith(R"({"type": "Convoy", "_lanes": []})")}},
         "scenes/s.json",
         "/objects/0/components/0/_lanes: the list must not be empty"},
        {"a waypoint without a speed",
         {{"scenes/s.json",
           SceneWith(R"({"type": "Convoy", "_lanes": [{"id": "l1"}], "_waypoints": [[0, 0, 0], [0, 0, 9]],
                         "_speeds": [4]})")}},
         "scenes/s.json",
         "/objects/0/components/0/_speeds: must have as many entries as _waypoints (2), has 1"},
        {"a lane twice: a path inside the list",
         {{"scenes/s.json", SceneWith(R"({"type": "Convoy", "_lanes": [{"id": "l1"}, {"id": "l2"}, {"id": "l1"}]})")}},
         "scenes/s.json",
         "/objects/0/components/0/_lanes/2: the lane \"L1\" is listed twice"},
        {"deep in a tree, after another component",
         {{"scenes/s.json", R"({"objects": [{"name": "Road"}, {"name": "Column", "children": [
             {"name": "Rear", "components": [{"type": "Waker"}, {"type": "Convoy"}]}]}]})"}},
         "scenes/s.json",
         "/objects/1/children/0/components/1/_lanes: the list must not be empty"},
        {"inside a template",
         {{"templates/column.json", R"({"name": "Column", "id": "column", "children": [{"name": "Rear",
             "components": [{"type": "Convoy", "_lanes": [{"id": "column"}], "_speeds": [1]}]}]})"},
          {"scenes/s.json", R"({"objects": [{"template": "column"}]})"}},
         "templates/column.json",
         "/children/0/components/0/_speeds: must have as many entries as _waypoints (0), has 1"},
        {"a settings asset",
         {{"assets/Slow.json", R"({"type": "ConvoySettings", "_gears": []})"},
          {"scenes/s.json", SceneWith(R"({"type": "Convoy", "_lanes": [{"id": "l1"}], "_settings": {"asset": "Slow"}})")}},
         "assets/Slow.json",
         "/_gears: the list must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so the files of one case cannot be found by the
        // next.
        TempContent folder;
        for (const auto& [relative, text] : c.files) folder.Write(relative, text);
        library.SetFolder(folder.root());
        SceneLoadResult result = manager.LoadScene("s");
        EXPECT_FALSE(result.ok());
        // One error in all, not just the expected one among others: the fault must not be repeated
        // or cause further errors. The assertion also guards the index below.
        ASSERT_EQ(result.errors.count(), 1u) << result.errors.ToString();
        EXPECT_EQ(result.errors.all()[0].ToString(), folder.File(c.file) + ": " + c.expected);
        EXPECT_TRUE(world.scene.roots().empty()) << "a scene with errors is not entered";
    }
}

TEST_F(ContentChecks, GoodContentLoadsCleanWithEveryComponentAndAssetCheckedOnce) {
    files.Write("assets/Fast.json", R"({"type": "ConvoySettings", "_gears": [1, 2, 3]})");
    files.Write("templates/convoy.json", kGoodConvoyTemplate);
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "Lead", "components": [{"type": "Convoy", "_lanes": [{"id": "l1"}, {"id": "l2"}],
                                          "_settings": {"asset": "Fast"}}]},
        {"name": "L1", "id": "l1"}, {"name": "L2", "id": "l2"},
        {"template": "convoy", "name": "Column"},
        {"name": "Guard", "components": [{"type": "Escort", "_leader": {"id": "l1"}}]}
    ]})");
    SceneLoadResult result = manager.LoadScene("s");
    EXPECT_TRUE(result.ok()) << result.errors.ToString();
    // Sorted copy: the test fixes which checks run and how often, but not their order.
    std::vector<std::string> checked = ChecksRun();
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, (std::vector<std::string>{"Convoy on Convoy", "Convoy on Lead", "ConvoySettings Fast",
                                                 "Escort on Guard following L1"}))
        << "the template once, as itself; its unchanged instance is not checked again";

    // Emptied so that the next two expectations see only what Instantiate and the second load add.
    ChecksRun().clear();
    ASSERT_NE(library.Instantiate("convoy"), nullptr);
    EXPECT_TRUE(ChecksRun().empty()) << "copies made by code are not checked: their template was";
    ASSERT_TRUE(manager.LoadScene("s").ok());
    std::sort(ChecksRun().begin(), ChecksRun().end());
    EXPECT_EQ(ChecksRun(), (std::vector<std::string>{"Convoy on Lead", "Escort on Guard following L1"}))
        << "loading the scene again checks the scene's own components; the template and asset are kept";
}

TEST_F(ContentChecks, AFaultInATemplateIsReportedOnceHoweverManyObjectsPlaceIt) {
    files.Write("templates/column.json", R"({"name": "Column", "components": [{"type": "Convoy"}]})");
    // The other tests load "s" without an index, so LoadScene does not depend on this file; it is
    // here for the validation of the whole folder below.
    files.Write("scenes/index.json", R"({"scenes": ["s"]})");
    files.Write("scenes/s.json", R"({"objects": [
        {"template": "column"},
        {"name": "Road", "children": [{"template": "column", "name": "Second"}]}
    ]})");
    const std::string expected = files.File("templates/column.json") + ": /components/0/_lanes: the list must not be empty";

    EXPECT_EQ(LoadErrors(), std::vector<std::string>{expected});
    // Two objects place the template, one of them under another name, yet the log holds a single
    // entry under the template's own name.
    EXPECT_EQ(ChecksRun(), std::vector<std::string>{"Convoy on Column"});

    // The validator goes over the folder separately from the scene load above and must come to the
    // same single error, word for word.
    const ValidationReport report = ValidateContent(files.root());
    ASSERT_EQ(report.errors.count(), 1u) << report.errors.ToString();
    EXPECT_EQ(report.errors.all()[0].ToString(), expected);
}

TEST_F(ContentChecks, AnInstanceIsCheckedOnceAsItsOverridesLeaveIt) {
    struct Case {
        const char* name;
        const char* overrides;
        std::vector<std::string> expected;  // after "<scene file>: "
    };
    // Overrides are applied in order and the instance is checked once, after the last. Emptying
    // the lanes and then naming Spare therefore leaves no error. In the last case the two speeds
    // match the template's two waypoints, so only the empty lanes remain, reported under
    // overrides/1 although override 0 emptied them. The pairing case leaves one waypoint against
    // the template's two speeds: "(1), has 2".
    const Case cases[] = {
        {"an override that empties the list", R"([{"type": "Convoy", "_lanes": []}])",
         {"/objects/0/overrides/0/_lanes: the list must not be empty"}},
        {"an override that breaks the template's pairing", R"([{"type": "Convoy", "_waypoints": [[0, 0, 0]]}])",
         {"/objects/0/overrides/0/_speeds: must have as many entries as _waypoints (1), has 2"}},
        {"emptied, then filled again by a later override",
         R"([{"type": "Convoy", "_lanes": []}, {"type": "Convoy", "_lanes": [{"path": "Column 1/Spare"}]}])", {}},
        {"two overrides, each leaving a fault: reported at the last",
         R"([{"type": "Convoy", "_lanes": []}, {"type": "Convoy", "_speeds": [1, 2]}])",
         {"/objects/0/overrides/1/_lanes: the list must not be empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempContent folder;
        folder.Write("templates/convoy.json", kGoodConvoyTemplate);
        // The instance is called "Column 1" while the template is "Convoy", so their log entries
        // differ. The name is also the first part of the path "Column 1/Spare" used by one case.
        folder.Write("scenes/s.json", std::string(R"({"objects": [{"template": "convoy", "name": "Column 1", "overrides": )") +
                                          c.overrides + "}]}");
        library.SetFolder(folder.root());
        // The fixture clears the log only once for the whole test, so each case has to clear it
        // again before counting.
        ChecksRun().clear();
        std::vector<std::string> expected;
        for (const std::string& e : c.expected) expected.push_back(folder.File("scenes/s.json") + ": " + e);
        EXPECT_EQ(LoadErrors(), expected);
        // Counts only the instance's entry; the template's own check is logged as "Convoy on
        // Convoy" and does not matter here.
        EXPECT_EQ(std::count(ChecksRun().begin(), ChecksRun().end(), "Convoy on Column 1"), 1);
        EXPECT_NE(library.LoadTemplate("convoy"), nullptr) << "the template itself is sound";
    }
}

TEST_F(ContentChecks, ACheckRunsOnlyWhenTheRequiredReferencesItUsesAreSet) {
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "Guard", "components": [{"type": "Escort"}]},
        {"name": "Lost", "components": [{"type": "Escort", "_leader": {"id": "gone"}}]},
        {"name": "Self", "id": "self", "components": [{"type": "Escort", "_leader": {"id": "self"}}]}
    ]})");
    const std::string file = files.File("scenes/s.json") + ": ";
    const std::vector<std::string> errors = LoadErrors();
    // Guard gives one error, and Lost gives two: the id that leads nowhere, and the required field
    // that stays unset because of it. Self has a leader, so its check runs and finds the fourth.
    // The order is left open; the count below rules out extra errors.
    for (const std::string& e :
         {file + "/objects/0/components/0/_leader: required reference is missing",
          file + "/objects/1/components/0/_leader: dangling reference: no object has the id \"gone\" in this file",
          file + "/objects/1/components/0/_leader: required reference is missing",
          file + "/objects/2/components/0/_leader: an escort cannot follow itself"})
        EXPECT_NE(std::find(errors.begin(), errors.end(), e), errors.end()) << e;
    EXPECT_EQ(errors.size(), 4u);
    // Guard and Lost must not appear: their checks would have used a leader that is not set.
    EXPECT_EQ(ChecksRun(), std::vector<std::string>{"Escort on Self following Self"});
}

TEST_F(ContentChecks, ACheckThatThrowsIsAnErrorNamingTheComponentAndTheOthersAreStillChecked) {
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "Dancer", "components": [{"type": "Fragile"}, {"type": "Convoy"}]}
    ]})");
    const std::string file = files.File("scenes/s.json") + ": ";
    // Fragile comes first on the same object, so the second error shows that its exception ended
    // only its own check. It is reported at the component, with no field behind it, as an
    // exception names none.
    EXPECT_EQ(LoadErrors(), (std::vector<std::string>{
                                file + "/objects/0/components/0: the content check of Fragile failed: no clip named \"Run\"",
                                file + "/objects/0/components/1/_lanes: the list must not be empty"}));
    EXPECT_TRUE(world.scene.roots().empty());
}

}  // namespace
}  // namespace rb::contenttest
