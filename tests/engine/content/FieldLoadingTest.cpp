// Field values from JSON into components through their field lists, for every kind of field.
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/math/MathUtil.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

namespace rb::contenttest {
namespace {

using Loading = ContentTest;

// Both files that car.json names, the Fast asset and the "other" template, are on disk before car
// is loaded. The id "body" is declared in the children, below the fields that use it, so the
// loader is also held to resolving references to objects that come later in the file. Paths start
// at the root's own name, as in "Car/Body/Seat".
TEST_F(Loading, EveryKindOfFieldIsReadFromATemplate) {
    files.Write("assets/Fast.json", R"({"type": "TestSettings", "_damage": 40})");
    files.Write("templates/other.json", R"({"name": "Other"})");
    files.Write("templates/car.json", R"({
        "name": "Car", "layer": "Enemy", "tag": "Enemy",
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
        "components": [{
            "type": "Probe",
            "_flag": true, "_count": 7, "_speed": 2.5, "_label": "red car",
            "_v2": [1, 2], "_v3": [1, 2, 3], "_v4": [1, 2, 3, 4],
            "_rotation": [0, 0, 90], "_tint": "#FF800080",
            "_cell": [3, -4], "_voxel": [1, 2, 3],
            "_mask": ["Default", "Enemy"], "_gear": "Reverse",
            "_target": {"template": "other"},
            "_anchor": {"path": "Car/Body/Seat"},
            "_peer": {"id": "body", "type": "Probe"},
            "_thing": {"id": "body"},
            "_settings": {"asset": "Fast"}, "_mesh": {"mesh": "box"},
            "_numbers": [5, 6, 7],
            "_parts": [{"id": "body"}, {"path": "Car/Body/Seat"}, null],
            "_tuning": {"_grip": 1.5, "_spare": {"id": "body"}, "_points": [[0, 0, 1], [0, 0, 2]]},
            "_tunings": [{"_gears": 6}, {"_grip": 0.5}]
        }],
        "children": [{
            "name": "Body", "id": "body",
            "components": [{"type": "Probe", "_count": 1}, {"type": "Thing", "_weight": 9}],
            "children": [{"name": "Seat", "active": false}]
        }]
    })");

    ContentErrors errors;
    // A load can hand back an object and still report errors, so the two are checked apart. The
    // null check is an ASSERT because the lines after it dereference car.
    GameObject* car = library.LoadTemplate("car", errors);
    ASSERT_NE(car, nullptr) << errors.ToString();
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    EXPECT_TRUE(car->isTemplate());
    // The name "Enemy" stands for layer 7 here, the same number the settings test expects in its
    // mask.
    EXPECT_EQ(car->layer(), 7);
    EXPECT_EQ(car->tag(), "Enemy");
    EXPECT_EQ(car->transform().localPosition(), Vector3(1, 2, 3));
    // For unit quaternions a dot product of 1 means the same rotation with the same sign.
    EXPECT_TRUE(math::Approximately(glm::dot(car->transform().localRotation(), math::Euler({0, 90, 0})), 1.0f));
    EXPECT_EQ(car->transform().localScale(), Vector3(2.0f));

    const auto& p = *car->GetComponent<Probe>();
    GameObject& body = car->transform().GetChild(0)->gameObject();
    GameObject& seat = body.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(seat.activeSelf());
    EXPECT_TRUE(p._flag);
    EXPECT_EQ(p._count, 7);
    EXPECT_FLOAT_EQ(p._speed, 2.5f);
    EXPECT_EQ(p._label, "red car");
    EXPECT_EQ(p._v2, Vector2(1, 2));
    EXPECT_EQ(p._v3, Vector3(1, 2, 3));
    EXPECT_EQ(p._v4, Vector4(1, 2, 3, 4));
    // A quaternion and its negative are the same rotation, and their dot product is -1, so the
    // absolute value accepts both.
    EXPECT_TRUE(math::Approximately(std::fabs(glm::dot(p._rotation, math::Euler({0, 0, 90}))), 1.0f));
    // Hex channels come in the order red, green, blue, alpha. In "#FF800080" they are FF = 255, 80
    // = 128, 00 = 0 and 80 = 128, each divided by 255, so green and alpha are both about 0.502.
    EXPECT_FLOAT_EQ(p._tint.r, 1.0f);
    EXPECT_NEAR(p._tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p._tint.b, 0.0f);
    EXPECT_NEAR(p._tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p._cell, Vector2Int(3, -4));
    EXPECT_EQ(p._voxel, Vector3Int(1, 2, 3));
    EXPECT_EQ(p._mask, Layers::GetMask({"Default", "Enemy"}));
    EXPECT_EQ(p._gear, Gear::Reverse);
    // Comparing pointers also requires that a second load of "other" returns the object the field
    // already refers to, not a new one.
    EXPECT_EQ(p._target.Get(), library.LoadTemplate("other"));
    EXPECT_EQ(p._anchor.Get(), &seat.transform());
    // The id finds the object and the type picks the component on it, so this is Body's Probe and
    // not the one on Car that holds the field.
    EXPECT_EQ(p._peer.Get(), body.GetComponent<Probe>());
    ASSERT_TRUE(p._thing);
    EXPECT_EQ(p._thing->Weight(), 9) << "an interface reference takes the first component that implements it";
    ASSERT_TRUE(p._settings);
    EXPECT_EQ(p._settings->name(), "Fast");
    EXPECT_EQ(p._settings->_damage, 40);
    ASSERT_TRUE(p._mesh);
    EXPECT_EQ(p._mesh->shape, "box");
    EXPECT_EQ(p._numbers, (std::vector<int>{5, 6, 7}));
    // A null entry keeps its place as an empty reference, so the list has three elements and the
    // later indices do not shift.
    ASSERT_EQ(p._parts.size(), 3u);
    EXPECT_EQ(p._parts[0].Get(), &body);
    EXPECT_EQ(p._parts[1].Get(), &seat);
    EXPECT_FALSE(p._parts[2]);
    EXPECT_FLOAT_EQ(p._tuning._grip, 1.5f);
    EXPECT_EQ(p._tuning._gears, 5) << "a record keeps the fields its JSON leaves out";
    EXPECT_EQ(p._tuning._spare.Get(), &body);
    EXPECT_EQ(p._tuning._points, (std::vector<Vector3>{{0, 0, 1}, {0, 0, 2}}));
    ASSERT_EQ(p._tunings.size(), 2u);
    EXPECT_EQ(p._tunings[0]._gears, 6);
    EXPECT_FLOAT_EQ(p._tunings[1]._grip, 0.5f);
}

TEST_F(Loading, ColoursAreHexOrListsOfChannels) {
    struct Case {
        const char* json;
        Color expected;
    };
    // Six hex digits or three numbers leave alpha at 1, while eight digits or four numbers set it.
    // Hex digits may be in either case. List channels are already 0 to 1 and are not divided by
    // 255.
    const Case cases[] = {
        {R"("#FF0000")", {1, 0, 0, 1}},
        {R"("#00ff0080")", {0, 1, 0, 128.0f / 255.0f}},
        {"[0.25, 0.5, 0.75]", {0.25f, 0.5f, 0.75f, 1}},
        {"[1, 0, 0, 0.5]", {1, 0, 0, 0.5f}},
    };
    // Each case needs its own name, tint0 to tint3, because a template already loaded under a name
    // is given back as it is and a later case would see the first colour.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "tint" + std::to_string(n++);
        // The case text is pasted in as raw JSON, which is why the hex cases carry their own
        // quotes and the lists do not.
        files.Write("templates/" + name + ".json",
                    std::string(R"({"components": [{"type": "Probe", "_tint": )") + c.json + "}]}");
        ContentErrors errors;
        GameObject* t = library.LoadTemplate(name, errors);
        ASSERT_NE(t, nullptr) << c.json << "\n" << errors.ToString();
        const Color got = t->GetComponent<Probe>()->_tint;
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.json;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.json;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.json;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.json;
    }
}

TEST_F(Loading, RotationsAreEulerDegreesOrQuaternions) {
    struct Case {
        const char* json;
        Quaternion expected;
    };
    // Three numbers are read as Euler degrees and four as a quaternion. JSON puts w last but the
    // constructor takes it first: [0, 1, 0, 1] has y = 1 and w = 1, length √2, and becomes about
    // (w 0.707, y 0.707), a quarter turn about y.
    const Case cases[] = {
        {"[0, 90, 0]", math::Euler({0, 90, 0})},
        {"[30, 0, 45]", math::Euler({30, 0, 45})},
        {"[0, 0, 0, 2]", Quaternion(1, 0, 0, 0)},  // [x, y, z, w], normalised
        {"[0, 1, 0, 1]", glm::normalize(Quaternion(1, 0, 1, 0))},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "turn" + std::to_string(n++);
        files.Write("templates/" + name + ".json",
                    std::string(R"({"components": [{"type": "Probe", "_rotation": )") + c.json + "}]}");
        ContentErrors errors;
        GameObject* t = library.LoadTemplate(name, errors);
        ASSERT_NE(t, nullptr) << c.json << "\n" << errors.ToString();
        const Quaternion got = t->GetComponent<Probe>()->_rotation;
        // The sign is ignored, since q and -q turn things the same way.
        EXPECT_NEAR(std::fabs(glm::dot(got, c.expected)), 1.0f, 1e-5f) << c.json;
    }
}

TEST_F(Loading, ComponentsCanStartDisabled) {
    // Thing has no "enabled" key and shows both the default and that the flag belongs to one
    // component, not to the whole object.
    files.Write("templates/lamp.json", R"({"components": [{"type": "Probe", "enabled": false}, {"type": "Thing"}]})");
    GameObject* lamp = library.LoadTemplate("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->GetComponent<Probe>()->enabled());
    EXPECT_TRUE(lamp->GetComponent<Thing>()->enabled());
    // The disabled state has to be copied with the component, or instances of the template would
    // start up enabled.
    GameObject& copy = world.scene.Instantiate(*lamp);
    EXPECT_FALSE(copy.GetComponent<Probe>()->enabled());
    EXPECT_FALSE(copy.GetComponent<Probe>()->isActiveAndEnabled());
}

TEST_F(Loading, SettingsAssetsAreLoadedOnceByNameAndSharedByEveryField) {
    files.Write("assets/Rifle.json",
                R"({"type": "TestSettings", "_damage": 12, "_speed": 80, "_gear": "High",
                    "_targets": ["Enemy"], "_template": {"template": "bullet"}, "_next": {"asset": "Pistol"},
                    "_title": "Rifle"})");
    files.Write("assets/Pistol.json", R"({"type": "TestSettings", "_damage": 3})");
    // The bullet names its own settings, which name the bullet: a loop of references, not of files.
    files.Write("templates/bullet.json", R"({"name": "Bullet", "components": [{"type": "Probe", "_settings": {"asset": "Rifle"}}]})");
    files.Write("templates/gun.json", R"({"components": [{"type": "Probe", "_settings": {"asset": "Rifle"}}]})");

    ContentErrors errors;
    // This overload returns the asset by its base type, so the cast also proves that "type" chose
    // the right class. A wrong type gives null and stops at the ASSERT. Starting from Rifle goes
    // round the loop: it names bullet, whose field must end up holding this same Rifle.
    auto rifle = std::dynamic_pointer_cast<TestSettings>(library.LoadAsset("Rifle", errors));
    ASSERT_TRUE(rifle) << errors.ToString();
    EXPECT_TRUE(errors.empty()) << errors.ToString();
    EXPECT_EQ(rifle->name(), "Rifle");
    EXPECT_EQ(rifle->_damage, 12);
    EXPECT_EQ(rifle->_gear, Gear::High);
    EXPECT_EQ(rifle->_targets, LayerMask::Of(7));
    ASSERT_TRUE(rifle->_next);
    EXPECT_EQ(rifle->_next->_damage, 3);
    GameObject* bullet = library.LoadTemplate("bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(rifle->_template.Get(), bullet);
    // Comparing shared pointers compares addresses, so a second Rifle with equal values would fail
    // here.
    EXPECT_EQ(bullet->GetComponent<Probe>()->_settings, rifle);
    EXPECT_EQ(library.LoadTemplate("gun")->GetComponent<Probe>()->_settings, rifle) << "one asset, shared";
    EXPECT_EQ(library.LoadAsset<TestSettings>("Rifle"), rifle);

    // With the file gone, another read from disk could not succeed, so getting the same pointer
    // shows that the library answered from what it holds.
    files.Remove("assets/Rifle.json");
    EXPECT_EQ(library.LoadAsset<TestSettings>("Rifle"), rifle) << "an asset is read once and kept";
}

}  // namespace
}  // namespace rb::contenttest
