// Bad content: every error names the file, the JSON path and what was expected; all of them are
// collected; nothing crashes and a broken scene is not entered.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/content/SceneBuild.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

namespace rb::contenttest {
namespace {

// A scene whose first object carries `component` (a JSON object).
std::string SceneWith(const std::string& component) {
    // The text is pasted into the list as it is, so it may hold several components separated by
    // commas; one row passes a Needy and a Probe that way. "plain" carries only a Waker, which
    // makes it the target for references that want a component it does not have.
    return R"({"objects": [{"name": "A", "id": "a", "components": [)" + component +
           R"(]}, {"name": "Plain", "id": "plain", "components": [{"type": "Waker"}]}]})";
}

// One row of the table: the files to write, and the one message that loading them must produce.
struct BadContent {
    const char* name;
    // Paths relative to the content folder, each with its full text. Files that are meant to be
    // missing are simply left out of the map.
    std::map<std::string, std::string> files;  // scenes/s.json is the scene loaded
    // The file that holds the faulty line, which need not be the scene. A cycle is reported where
    // it closes: with a -> b -> a that is b.json, whose reference leads back to a. A missing
    // template or asset is reported in the file that asks for it.
    std::string file;                          // where the error is reported
    // The path counts list entries from 0, so _tunings/1/_grip is the second record of the list.
    // Malformed text has no path yet and gives line and column instead. "<root>" stands for the
    // folder of the row, which is known only once the test runs.
    std::string expected;                      // "path: message" after the file name
};

// Adds nothing to ContentTest; it gives these tests a suite name of their own.
class ContentErrorsTable : public ContentTest {};

TEST_F(ContentErrorsTable, EachBadFileGetsItsMessage) {
    // An unfinished object on purpose: a row adds its field and the closing brace, so appending
    // "_speed": 12} gives {"type": "Probe", "_speed": 12}. A row that forgets the brace would test
    // malformed JSON instead.
    const std::string probe = R"({"type": "Probe", )";
    // Messages are compared word for word, so a change of wording, or of the lists of layers,
    // kinds and object keys inside them, has to be made here too. In the malformed row the third
    // line is four spaces and {"name": "A",}: the brace opens at column 5, the comma is at 17 and
    // the unexpected closing brace at 18. Limits show up with the value that broke them, as in 12
    // above the maximum 10.
    const BadContent cases[] = {
        {"malformed JSON",
         {{"scenes/s.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}"}},
         "scenes/s.json",
         "line 3, column 18: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string "
         "literal"},
        {"unknown component",
         {{"scenes/s.json", SceneWith(R"({"type": "Prob"})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/type: unknown component type "Prob"; did you mean "Probe"?)"},
        {"unknown field",
         {{"scenes/s.json", SceneWith(probe + R"("_sped": 2})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_sped: unknown field "_sped" of Probe; did you mean "_speed"?)"},
        {"unknown key of an object",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "compnents": []}]})"}},
         "scenes/s.json",
         R"(/objects/0/compnents: unknown key "compnents" of an object (it takes name, id, layer, tag, active, transform, components, children, template and overrides); did you mean "components"?)"},
        {"wrong type",
         {{"scenes/s.json", SceneWith(probe + R"("_speed": "fast"})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_speed: expected a number, got the string "fast")"},
        {"not a whole number",
         {{"scenes/s.json", SceneWith(probe + R"("_count": 2.5})")}},
         "scenes/s.json",
         "/objects/0/components/0/_count: expected a whole number, got the number 2.5"},
        {"wrong vector size",
         {{"scenes/s.json", SceneWith(probe + R"("_v3": [1, 2]})")}},
         "scenes/s.json",
         "/objects/0/components/0/_v3: expected a list of 3 numbers, got a list"},
        {"above the range",
         {{"scenes/s.json", SceneWith(probe + R"("_speed": 12})")}},
         "scenes/s.json",
         "/objects/0/components/0/_speed: 12 is above the maximum 10"},
        {"below the range",
         {{"scenes/s.json", SceneWith(probe + R"("_count": -1})")}},
         "scenes/s.json",
         "/objects/0/components/0/_count: -1 is below the minimum 0"},
        {"below the range inside a record in a list",
         {{"scenes/s.json", SceneWith(probe + R"("_tunings": [{}, {"_grip": -0.5}]})")}},
         "scenes/s.json",
         "/objects/0/components/0/_tunings/1/_grip: -0.5 is below the minimum 0"},
        {"unknown enum value",
         {{"scenes/s.json", SceneWith(probe + R"("_gear": "Turbo"})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_gear: unknown value "Turbo" (one of Low, High and Reverse))"},
        {"unknown layer in a mask",
         {{"scenes/s.json", SceneWith(probe + R"("_mask": ["Default", "Enemies"]})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_mask/1: unknown layer "Enemies" (layers: Default, TransparentFX, Ignore Raycast, Water, UI, Bullets, Enemy and Player))"},
        {"unknown layer of an object",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "layer": "Bullet"}]})"}},
         "scenes/s.json",
         R"(/objects/0/layer: unknown layer "Bullet")"},
        {"dangling reference by id",
         {{"scenes/s.json", SceneWith(probe + R"("_target": {"id": "ghost"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_target: dangling reference: no object has the id "ghost" in this file)"},
        {"dangling reference by path",
         {{"scenes/s.json", SceneWith(probe + R"("_parts": [{"path": "A"}, {"path": "A/Wheel"}]})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_parts/1: dangling reference: no object at the path "A/Wheel" in this file)"},
        {"reference to an object without a fitting component",
         {{"scenes/s.json", SceneWith(probe + R"("_peer": {"id": "plain"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_peer: wrong kind of reference: the object with id "plain" has no component that is a Probe)"},
        {"reference naming a component of the wrong type",
         {{"scenes/s.json", SceneWith(probe + R"("_peer": {"id": "plain", "type": "Waker"}})")}},
         "scenes/s.json",
         "/objects/0/components/0/_peer: wrong kind of reference: a Waker cannot go in a field for Probe"},
        {"reference naming a component the object does not have",
         {{"scenes/s.json", SceneWith(probe + R"("_peer": {"id": "plain", "type": "Probe"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_peer: wrong kind of reference: the object with id "plain" has no Probe)"},
        {"reference of a malformed shape",
         {{"scenes/s.json", SceneWith(probe + R"("_target": "a"})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_target: expected a reference such as {"id": "player"}, {"path": "Car/Wheel"} or {"template": "soldier"}, got the string "a")"},
        {"asset reference in an object field",
         {{"scenes/s.json", SceneWith(probe + R"("_target": {"asset": "Fast"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_target: expected a reference such as {"id": "player"}, {"path": "Car/Wheel"} or {"template": "soldier"}, got an object)"},
        {"missing required reference",
         {{"scenes/s.json", SceneWith(R"({"type": "Needy", "_weight": 1, "_settings": {"asset": "Fast"}})")},
          {"assets/Fast.json", R"({"type": "TestSettings"})"}},
         "scenes/s.json",
         "/objects/0/components/0/_probe: required reference is missing"},
        {"required reference set to null",
         {{"scenes/s.json", SceneWith(R"({"type": "Needy", "_probe": null, "_weight": 1, "_settings": {"asset": "Fast"}})")},
          {"assets/Fast.json", R"({"type": "TestSettings"})"}},
         "scenes/s.json",
         "/objects/0/components/0/_probe: required reference is missing"},
        {"missing required field",
         {{"scenes/s.json", SceneWith(R"({"type": "Needy", "_probe": {"id": "a", "type": "Probe"}, "_settings": {"asset": "Fast"}}, {"type": "Probe"})")},
          {"assets/Fast.json", R"({"type": "TestSettings"})"}},
         "scenes/s.json",
         "/objects/0/components/0/_weight: required field is missing"},
        {"missing template file",
         {{"scenes/s.json", R"({"objects": [{"template": "nowhere"}]})"}},
         "scenes/s.json",
         "/objects/0/template: no template \"nowhere\" (missing file <root>/templates/nowhere.json)"},
        {"template include cycle",
         {{"scenes/s.json", R"({"objects": [{"template": "a"}]})"},
          {"templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})"},
          {"templates/b.json", R"({"name": "B", "children": [{"name": "C", "children": [{"template": "a"}]}]})"}},
         "templates/b.json",
         "/children/0/children/0/template: template include cycle: a -> b -> a"},
        {"template that includes itself",
         {{"scenes/s.json", R"({"objects": [{"template": "a"}]})"},
          {"templates/a.json", R"({"name": "A", "children": [{"template": "a"}]})"}},
         "templates/a.json",
         "/children/0/template: template include cycle: a -> a"},
        {"error inside a template the scene uses",
         {{"scenes/s.json", R"({"objects": [{"template": "car"}]})"},
          {"templates/car.json", R"({"name": "Car", "components": [{"type": "Probe", "_speed": 11}]})"}},
         "templates/car.json",
         "/components/0/_speed: 11 is above the maximum 10"},
        {"override of a child the template does not have",
         {{"scenes/s.json", R"({"objects": [{"template": "car", "overrides": [{"object": "Wheel", "type": "Probe"}]}]})"},
          {"templates/car.json", R"({"name": "Car"})"}},
         "scenes/s.json",
         R"(/objects/0/overrides/0/object: template instance "Car" has no child at "Wheel")"},
        {"override of a component the object does not have",
         {{"scenes/s.json", R"({"objects": [{"template": "car", "overrides": [{"type": "Probe", "_count": 1}]}]})"},
          {"templates/car.json", R"({"name": "Car", "components": [{"type": "Thing"}]})"}},
         "scenes/s.json",
         R"(/objects/0/overrides/0/type: "Car" in the instance has no Probe)"},
        {"override of an unknown field",
         {{"scenes/s.json", R"({"objects": [{"template": "car", "overrides": [{"type": "Thing", "_wieght": 1}]}]})"},
          {"templates/car.json", R"({"name": "Car", "components": [{"type": "Thing"}]})"}},
         "scenes/s.json",
         R"(/objects/0/overrides/0/_wieght: unknown field "_wieght" of Thing; did you mean "_weight"?)"},
        {"missing asset file",
         {{"scenes/s.json", SceneWith(probe + R"("_settings": {"asset": "Slow"}})")}},
         "scenes/s.json",
         "/objects/0/components/0/_settings: no asset \"Slow\" (missing file <root>/assets/Slow.json)"},
        {"asset name that cannot be a store key",
         {{"scenes/s.json", SceneWith(probe + R"("_settings": {"asset": "Fast One"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_settings: "Fast One" is not a usable asset name: letters, digits, '_' and '-' only (it is part of saved keys))"},
        {"asset of the wrong kind",
         {{"scenes/s.json", SceneWith(probe + R"("_settings": {"mesh": "box"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_settings: wrong kind of asset: "box" is a TestMesh, expected a TestSettings)"},
        {"unknown kind of asset",
         {{"scenes/s.json", SceneWith(probe + R"("_mesh": {"meshh": "box"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_mesh: unknown kind of asset "meshh" (kinds: asset and mesh); did you mean "mesh"?)"},
        {"settings reference for a resolved kind",
         {{"scenes/s.json", SceneWith(probe + R"("_mesh": {"asset": "box"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_mesh: a TestMesh is given as {"mesh": "name"})"},
        {"name a resolver does not know",
         {{"scenes/s.json", SceneWith(probe + R"("_mesh": {"mesh": "cone"}})")}},
         "scenes/s.json",
         R"(/objects/0/components/0/_mesh: no mesh "cone": there is no primitive mesh "cone" (box, sphere))"},
        {"asset of an unknown type",
         {{"scenes/s.json", SceneWith(probe + R"("_settings": {"asset": "Fast"}})")},
          {"assets/Fast.json", R"({"type": "TestSetings"})"}},
         "assets/Fast.json",
         R"(/type: unknown asset type "TestSetings"; did you mean "TestSettings"?)"},
        {"asset value out of range",
         {{"scenes/s.json", SceneWith(probe + R"("_settings": {"asset": "Fast"}})")},
          {"assets/Fast.json", R"({"type": "TestSettings", "_damage": 101})"}},
         "assets/Fast.json",
         "/_damage: 101 is above the maximum 100"},
        {"asset pointing at objects of a scene",
         {{"scenes/s.json", SceneWith(probe + R"("_settings": {"asset": "Fast"}})")},
          {"assets/Fast.json", R"({"type": "TestSettings", "_template": {"id": "a"}})"}},
         "assets/Fast.json",
         "/_template/id: a settings asset can point at templates, not at the objects of a scene"},
        {"assets made of each other",
         {{"scenes/s.json", SceneWith(probe + R"("_settings": {"asset": "A1"}})")},
          {"assets/A1.json", R"({"type": "TestSettings", "_next": {"asset": "A2"}})"},
          {"assets/A2.json", R"({"type": "TestSettings", "_next": {"asset": "A1"}})"}},
         "assets/A2.json",
         "/_next: asset reference cycle: A1 -> A2 -> A1"},
        {"duplicate id",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})"}},
         "scenes/s.json",
         R"(/objects/1/id: the id "x" is already used at /objects/0)"},
        {"missing objects list",
         {{"scenes/s.json", R"({"object": []})"}},
         "scenes/s.json",
         "/objects: a scene needs \"objects\": the list of its top-level objects"},
        {"children that are not a list",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})"}},
         "scenes/s.json",
         "/objects/0/children: expected a list of objects, got an object"},
        {"the Transform as a component",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})"}},
         "scenes/s.json",
         R"(/objects/0/components/0/type: every object has its one Transform: set it with the object's "transform")"},
    };

    // The rows share one library, manager and world. The checks inside are EXPECTs that carry the
    // row's name, so a failing row does not stop the rows after it.
    for (const BadContent& c : cases) {
        // Lives for one pass of the loop, so each row sees only the files it wrote itself.
        TempContent folder;
        for (const auto& [file, text] : c.files) folder.Write(file, text);
        // Must come before the load. Rows reuse names such as "car", "a" and "Fast" with different
        // contents, so the table holds only if nothing loaded from an earlier row's folder is used
        // again.
        library.SetFolder(folder.root());
        SceneLoadResult result = manager.LoadScene("s");
        // Built after the folder exists, because messages begin with the full path of the file and
        // that changes with each TempContent.
        std::string expected = folder.File(c.file) + ": " + c.expected;
        // Replaces each "<root>", six characters long, until none is found. The search starts from
        // the front each time, so the folder's own path must not contain that marker, or the loop
        // would not end.
        for (size_t at; (at = expected.find("<root>")) != std::string::npos;) expected.replace(at, 6, folder.root().string());
        EXPECT_FALSE(result.ok()) << c.name;
        // Asks only that the message is among the errors, since one fault may bring others with
        // it. The tests that count errors are further down. On failure the whole list is printed
        // next to the expected text.
        EXPECT_TRUE(result.errors.Contains(expected))
            << c.name << "\nexpected: " << expected << "\ngot:\n" << result.errors.ToString();
        // The world is shared by the rows, so an object left behind by one row could make later
        // rows fail here as well; look at the first one reported.
        EXPECT_TRUE(world.scene.roots().empty()) << c.name << ": a scene with errors is not entered";
    }
}

TEST_F(ContentErrorsTable, EveryErrorOfAFileIsReportedNotJustTheFirst) {
    // Five faults at different depths: the speed, the count and the gear of one Probe, the unknown
    // component on B, and the unknown layer on B's child C. The last one shows that loading goes
    // on into the children of an object whose component was refused.
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "_speed": 99, "_count": "many", "_gear": "Turbo"}]},
        {"name": "B", "components": [{"type": "Nope"}], "children": [{"name": "C", "layer": "Nowhere"}]}
    ]})");
    SceneLoadResult result = manager.LoadScene("s");
    EXPECT_FALSE(result.ok());
    // The exact count works both ways: a smaller number means that loading stopped early, a larger
    // one that a fault was reported twice or caused another.
    EXPECT_EQ(result.errors.count(), 5u) << result.errors.ToString();
}

TEST_F(ContentErrorsTable, AMissingSceneIsAnErrorNamingItsFile) {
    SceneLoadResult result = manager.LoadScene("nope");
    EXPECT_FALSE(result.ok());
    // There is no document to point into, so the message follows the file name directly, without a
    // JSON path.
    EXPECT_TRUE(result.errors.Contains(files.File("scenes/nope.json") + ": no scene \"nope\" (missing file)"))
        << result.errors.ToString();
}

TEST_F(ContentErrorsTable, ABrokenSceneIsNotEnteredAndTheLoadedOneStays) {
    files.Write("scenes/good.json", R"({"objects": [{"name": "Good", "components": [{"type": "Waker"}]}]})");
    // The good Waker stands before the unknown type, so a loader that woke components while still
    // reading would leave a trace in the log before it met the error.
    files.Write("scenes/bad.json", R"({"objects": [{"name": "Bad", "components": [{"type": "Waker"}, {"type": "Nope"}]}]})");
    // The log is reached through the class and not through an object, so entries from earlier
    // tests may still be in it.
    Waker::log().clear();
    // The rest of the test needs a scene that is already in place, so a failure here ends it.
    ASSERT_TRUE(manager.LoadScene("good").ok());
    // Cleared a second time to drop what loading the good scene logged; whatever is found after
    // this comes from the bad one.
    Waker::log().clear();

    SceneLoadResult result = manager.LoadScene("bad");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(Waker::log().empty()) << "nothing of a broken scene wakes, and the loaded one is not replaced";
    // An assertion, because the next line reads the first root. Exactly one root means that Good
    // was kept and that no part of Bad was added beside it.
    ASSERT_EQ(world.scene.roots().size(), 1u);
    EXPECT_EQ(world.scene.roots()[0]->name(), "Good");
    // The manager's own list must agree with the world: the refused scene is not recorded as
    // loaded, and the good one is not dropped from it.
    ASSERT_EQ(manager.loadedScenes().size(), 1u);
    EXPECT_EQ(manager.loadedScenes()[0].name, "good");
    // No expectation follows: running one frame is the check, since the world must still be able
    // to update after a refused load.
    world.Frame();
}

TEST_F(ContentErrorsTable, ErrorsOfATemplateAreShownOnceHoweverManyInstancesUseIt) {
    // One fault only, a speed of 11 where Probe allows at most 10, so the count below measures
    // repetition and nothing else.
    files.Write("templates/car.json", R"({"name": "Car", "components": [{"type": "Probe", "_speed": 11}]})");
    // Three instances without overrides: an error reported for each place that uses the template
    // would make the count 3.
    files.Write("scenes/s.json", R"({"objects": [{"template": "car"}, {"template": "car"}, {"template": "car"}]})");
    SceneLoadResult result = manager.LoadScene("s");
    EXPECT_EQ(result.errors.count(), 1u) << result.errors.ToString();
    // Asks for the template after the scene load has already failed on it. Code that loads
    // templates by name therefore has to expect null and not a partly built object.
    EXPECT_EQ(library.LoadTemplate("car"), nullptr) << "code gets no template that has errors";
}

}  // namespace
}  // namespace rb::contenttest
