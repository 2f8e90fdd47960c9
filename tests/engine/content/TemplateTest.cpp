// Templates: read once and kept, placed in scenes with overrides, copied by Instantiate with the
// references inside them pointing at the copies.
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

namespace rb::contenttest {
namespace {

using Templates = ContentTest;

// References of several shapes sit on one component: a path, an id with a component type, another
// template and a list of ids. The second entry of "_parts" names the id of the root itself, so the
// tree also refers to its own top. Since "_target" names the cone template, the tests that use
// this text write cone.json as well.
constexpr const char* kCar = R"({
    "name": "Car", "id": "car",
    "components": [{"type": "Probe", "_speed": 3, "_label": "car",
                    "_anchor": {"path": "Car/Wheel"},
                    "_peer": {"id": "wheel", "type": "Probe"},
                    "_target": {"template": "cone"},
                    "_parts": [{"id": "wheel"}, {"id": "car"}]}],
    "children": [{"name": "Wheel", "id": "wheel", "components": [{"type": "Probe", "_count": 4}]}]
})";

// The file is deleted between two loads of the same name, so the second can only succeed from what
// the library has kept. Comparing pointers proves it is the same object and not an equal one.
TEST_F(Templates, ATemplateIsReadOnceAndKept) {
    files.Write("templates/car.json", kCar);
    files.Write("templates/cone.json", R"({"name": "Cone"})");
    GameObject* first = library.LoadTemplate("car");
    ASSERT_NE(first, nullptr);
    // Counted after the first load, so building the tree a second time would show as a higher
    // number.
    const size_t objects = world.scene.objectCount();
    files.Remove("templates/car.json");
    EXPECT_EQ(library.LoadTemplate("car"), first);
    EXPECT_EQ(world.scene.objectCount(), objects);
    EXPECT_TRUE(world.scene.roots().empty()) << "templates are dormant, never part of the live world";
}

TEST_F(Templates, InstancesWithOverridesRoundTripThroughLoadInstantiateAndFields) {
    files.Write("templates/car.json", kCar);
    files.Write("templates/cone.json", R"({"name": "Cone"})");
    // An override without "object" applies to the root of the instance, while "object": "Wheel"
    // picks a child. An entry may set fields of a component or, with "active", switch the object
    // itself. The "components" and "children" beside the overrides are added to what the template
    // brings.
    files.Write("scenes/road.json", R"({"objects": [
        {"template": "car", "name": "Fast car", "id": "fast", "transform": {"position": [0, 0, 10]},
         "overrides": [
            {"type": "Probe", "_speed": 7, "_tuning": {"_gears": 6}},
            {"object": "Wheel", "type": "Probe", "_count": 2},
            {"object": "Wheel", "active": false}
         ],
         "components": [{"type": "Thing", "_weight": 3}],
         "children": [{"name": "Roof rack"}]},
        {"template": "car"},
        {"name": "Driver", "components": [{"type": "Probe", "_target": {"id": "fast"}, "_anchor": {"path": "Fast car/Wheel"}}]}
    ]})");

    SceneLoadResult result = manager.LoadScene("road");
    ASSERT_TRUE(result.ok()) << result.errors.ToString();
    const auto& roots = world.scene.roots();
    ASSERT_EQ(roots.size(), 3u);
    // Roots keep the order of the "objects" list, which is what lets the test pick them by index.
    GameObject& fast = *roots[0];
    GameObject& plain = *roots[1];
    GameObject& driver = *roots[2];

    EXPECT_EQ(fast.name(), "Fast car");
    EXPECT_EQ(fast.transform().localPosition(), Vector3(0, 0, 10));
    const Probe& fastProbe = *fast.GetComponent<Probe>();
    EXPECT_FLOAT_EQ(fastProbe._speed, 7.0f) << "overridden";
    EXPECT_EQ(fastProbe._label, "car") << "kept from the template";
    EXPECT_EQ(fastProbe._tuning._gears, 6);
    EXPECT_FLOAT_EQ(fastProbe._tuning._grip, 1.0f) << "an override of a record changes only what it names";
    GameObject& fastWheel = fast.transform().Find("Wheel")->gameObject();
    EXPECT_EQ(fastWheel.GetComponent<Probe>()->_count, 2);
    EXPECT_FALSE(fastWheel.activeSelf());
    ASSERT_NE(fast.GetComponent<Thing>(), nullptr);
    EXPECT_EQ(fast.GetComponent<Thing>()->_weight, 3);
    EXPECT_NE(fast.transform().Find("Roof rack"), nullptr);

    // The second instance gives neither a name nor overrides, so each value checked here must be
    // the template's own, untouched by the changes made to the first instance.
    EXPECT_EQ(plain.name(), "Car");
    EXPECT_FLOAT_EQ(plain.GetComponent<Probe>()->_speed, 3.0f);
    EXPECT_EQ(plain.transform().Find("Wheel")->gameObject().GetComponent<Probe>()->_count, 4);
    EXPECT_TRUE(plain.transform().Find("Wheel")->gameObject().activeInHierarchy());

    // LoadTemplate returns the kept object, so this reads the template after both instances were
    // made from it.
    const Probe& template_ = *library.LoadTemplate("car")->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(template_._speed, 3.0f) << "overrides change the instance, never the template";

    // References of the scene reach into instances by id and path.
    EXPECT_EQ(driver.GetComponent<Probe>()->_target.Get(), &fast);
    // A scene path uses the instance's new name, "Fast car/Wheel", and not the name in the
    // template.
    EXPECT_EQ(driver.GetComponent<Probe>()->_anchor.Get(), &fastWheel.transform());
    // References inside each instance point into that instance.
    EXPECT_EQ(fastProbe._anchor.Get(), &fastWheel.transform());
    EXPECT_EQ(fastProbe._peer.Get(), fastWheel.GetComponent<Probe>());
}

TEST_F(Templates, ReferencesInsideATemplatePointAtTheCopyAfterInstantiate) {
    files.Write("templates/car.json", kCar);
    files.Write("templates/cone.json", R"({"name": "Cone"})");
    GameObject* original = library.LoadTemplate("car");
    ASSERT_NE(original, nullptr);
    // Gives the address to compare with below: the car's "_target" must be this kept cone and not
    // a copy of it.
    GameObject* cone = library.LoadTemplate("cone");

    // Two copies are made so that the test can tell a reference into its own copy from one into
    // the other copy or the template.
    GameObject* a = library.Instantiate("car");
    GameObject* b = library.Instantiate("car");
    ASSERT_TRUE(a && b);
    for (GameObject* copy : {a, b}) {
        const Probe& p = *copy->GetComponent<Probe>();
        GameObject& wheel = copy->transform().GetChild(0)->gameObject();
        EXPECT_EQ(p._anchor.Get(), &wheel.transform());
        EXPECT_EQ(p._peer.Get(), wheel.GetComponent<Probe>());
        ASSERT_EQ(p._parts.size(), 2u);
        EXPECT_EQ(p._parts[0].Get(), &wheel);
        // The root refers to itself by id here, so after copying the entry must hold the copy's
        // root and no longer the template's.
        EXPECT_EQ(p._parts[1].Get(), copy);
        EXPECT_EQ(p._target.Get(), cone) << "a reference out of the copied tree stays as it was";
        EXPECT_TRUE(copy->activeInHierarchy());
    }
    EXPECT_NE(a->GetComponent<Probe>()->_peer.Get(), b->GetComponent<Probe>()->_peer.Get());
}

// Three levels build on each other: wheel is placed in car, and truck is a variant of car. The
// "_count" of Back shows which level wins: wheel says 1, car overrides it with 2 and truck
// overrides that with 6.
TEST_F(Templates, TemplatesPlaceOtherTemplatesAndCanBeVariantsOfThem) {
    files.Write("templates/wheel.json", R"({"name": "Wheel", "components": [{"type": "Probe", "_count": 1}]})");
    files.Write("templates/car.json", R"({"name": "Car", "components": [{"type": "Probe", "_peer": {"path": "Car/Front", "type": "Probe"}}],
        "children": [{"template": "wheel", "name": "Front"}, {"template": "wheel", "name": "Back",
                      "overrides": [{"type": "Probe", "_count": 2}]}]})");
    // A variant: a template whose root is another template with changes.
    files.Write("templates/truck.json", R"({"template": "car", "name": "Truck",
        "overrides": [{"object": "Back", "type": "Probe", "_count": 6}],
        "children": [{"template": "wheel", "name": "Middle"}]})");

    ContentErrors errors;
    // This overload collects the errors, so a failed load can print its reasons in the assertion
    // below.
    GameObject* truck = library.LoadTemplate("truck", errors);
    ASSERT_NE(truck, nullptr) << errors.ToString();
    EXPECT_TRUE(truck->isTemplate());
    EXPECT_FALSE(truck->activeInHierarchy());
    EXPECT_TRUE(world.scene.roots().empty());

    // The scene copies from the template object itself, where the library's Instantiate used above
    // takes a name.
    GameObject& copy = world.scene.Instantiate(*truck);
    EXPECT_EQ(copy.name(), "Truck");
    // Front and Back come from car, and Middle is added by truck.
    ASSERT_EQ(copy.transform().childCount(), 3);
    EXPECT_EQ(copy.transform().Find("Front")->gameObject().GetComponent<Probe>()->_count, 1);
    EXPECT_EQ(copy.transform().Find("Back")->gameObject().GetComponent<Probe>()->_count, 6);
    EXPECT_EQ(copy.transform().Find("Middle")->gameObject().GetComponent<Probe>()->_count, 1);
    // The path "Car/Front" was written in car.json. The reference has to survive both the variant,
    // whose root is named Truck, and the copy made from that variant.
    EXPECT_EQ(copy.GetComponent<Probe>()->_peer.Get(), copy.transform().Find("Front")->gameObject().GetComponent<Probe>());
    // Truck's override must stay in truck: the kept car still has its own 2 for Back.
    EXPECT_EQ(library.LoadTemplate("car")->transform().Find("Back")->gameObject().GetComponent<Probe>()->_count, 2);
}

// The reference names the template that is being loaded, so resolving it must neither start
// another load without end nor report an error. It ends at the very object that LoadTemplate
// returns.
TEST_F(Templates, ATemplateMayPointAtItself) {
    // A spawner that spawns copies of its own kind.
    files.Write("templates/spawner.json", R"({"name": "Spawner", "components": [{"type": "Probe", "_target": {"template": "spawner"}}]})");
    ContentErrors errors;
    GameObject* spawner = library.LoadTemplate("spawner", errors);
    ASSERT_NE(spawner, nullptr) << errors.ToString();
    EXPECT_EQ(spawner->GetComponent<Probe>()->_target.Get(), spawner);
}

}  // namespace
}  // namespace rb::contenttest
