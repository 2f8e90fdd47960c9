/*
 * Moves colliders into and out of triggers and compares the enter and exit callbacks logged on
 * each side with the expected sequence. Several tests share Scenario, where a Slider pushes a
 * kinematic car through a static zone, or into it to stop there; the others build a small world of
 * their own. A test lets the world run, changes something, lets it run again so that physics can
 * react, and then reads the ContactLogs. Comparing whole sequences also catches repeated or extra
 * callbacks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace rb {
namespace {

using test::ContactLog;
using test::MakeBox;
using test::TestWorld;

// Slides its kinematic body along `step` every physics step until it passes `stopX`.
class Slider final : public Component {
public:
    Vector3 step{0.1f, 0, 0};
    float stopX = 1e9f;
    void FixedUpdate() override {
        // The body must be on the same object, which is why Scenario adds the Rigidbody before the
        // Slider. A disabled body is still found here.
        Rigidbody& body = *GetComponent<Rigidbody>();
        // The test comes before the move, so the body ends up to one step past `stopX`: from -5
        // with a stop at 0 it halts between 0 and about 0.1.
        if (body.position().x < stopX) body.MovePosition(body.position() + step);
    }
};

// The pointers refer to objects that live in `w`. Once a test destroys the car, `car`, `carLog`
// and carCollider() must not be used, and the zone's side has to give the answers.
struct Scenario {
    TestWorld w;
    GameObject* zone = nullptr;
    GameObject* car = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* carLog = nullptr;

    // A 2 m trigger at the origin and a kinematic 0.5 m box starting 5 m to its left.
    explicit Scenario(float stopX = 1e9f) {
        zone = &MakeBox(w, "zone", {0, 0, 0}, Vector3(2));
        zone->GetComponent<Collider>()->SetTrigger(true);
        zoneLog = &zone->AddComponent<ContactLog>();
        car = &MakeBox(w, "car", {-5, 0, 0}, Vector3(0.5f));
        car->AddComponent<Rigidbody>().SetKinematic(true);
        car->AddComponent<Slider>().stopX = stopX;
        carLog = &car->AddComponent<ContactLog>();
    }
    Collider* zoneCollider() const { return zone->GetComponent<Collider>(); }
    Collider* carCollider() const { return car->GetComponent<Collider>(); }
};

TEST(Trigger, AKinematicBoxMovedThroughGivesOneEnterAndOneExitToBothSides) {
    Scenario s;
    // Overlap starts once the box's front (x + 0.25) passes the zone's face at -1.
    ASSERT_TRUE(test::RunUntilTrue(s.w, 2.0f, [&] { return s.zoneLog->Count("enter") > 0; }));
    // The car moves in jumps of 0.1 m, so the first overlap can be seen up to one step late; the
    // tolerance is that step and a little more.
    EXPECT_NEAR(s.car->transform().position().x, -1.25f, 0.11f);
    s.w.RunFor(1.5f);
    // The car's back (x - 0.25) leaves the zone's far face at x = 1.25, so beyond 3 the exit is
    // well past.
    ASSERT_GT(s.car->transform().position().x, 3.0f);
    EXPECT_EQ(s.zoneLog->Sequence(), "enter,exit");
    EXPECT_EQ(s.carLog->Sequence(), "enter,exit");
    EXPECT_EQ(s.zoneLog->entries[0].other, s.carCollider());
    EXPECT_EQ(s.zoneLog->entries[1].other, s.carCollider());
    EXPECT_EQ(s.carLog->entries[0].other, s.zoneCollider());
}

TEST(Trigger, LeavingBecauseOfDisablingOrDestructionGivesAnExit) {
    struct Case {
        const char* name;
        std::function<void(Scenario&)> act;
        bool zoneHearsExit;  // else the car does
    };
    // Each act ends the overlap without moving the car. Disabling the car's body does so because
    // the car then counts as static, and two static things do not trigger. The side asked is the
    // one left untouched by the act, since the other may be gone or switched off.
    const Case cases[] = {
        {"car collider disabled", [](Scenario& s) { s.carCollider()->SetEnabled(false); }, true},
        {"car deactivated", [](Scenario& s) { s.car->SetActive(false); }, true},
        {"car destroyed at the end of the frame", [](Scenario& s) { Destroy(*s.car); }, true},
        {"car collider destroyed at once", [](Scenario& s) { DestroyImmediate(*s.carCollider()); }, true},
        {"car body disabled", [](Scenario& s) { s.car->GetComponent<Rigidbody>()->SetEnabled(false); }, true},
        {"zone collider disabled", [](Scenario& s) { s.zoneCollider()->SetEnabled(false); }, false},
        {"zone turned solid", [](Scenario& s) { s.zoneCollider()->SetTrigger(false); }, false},
    };
    for (const Case& c : cases) {
        Scenario s(0.0f);  // the car stops inside the zone
        s.w.RunFor(2.0f);
        // A lone enter shows that the car did stop inside; had it missed the zone or driven on
        // through, the act would prove nothing.
        ASSERT_EQ(s.zoneLog->Sequence(), "enter") << c.name;
        c.act(s);
        // Destroy waits for the end of the frame, so the world has to run on before the exit can
        // be expected.
        s.w.RunFor(0.5f);
        ContactLog& hearer = c.zoneHearsExit ? *s.zoneLog : *s.carLog;
        EXPECT_EQ(hearer.Sequence(), "enter,exit") << c.name;
        // The car's collider may no longer exist, so the exit is matched against the collider
        // named by the enter instead of looking it up again.
        EXPECT_EQ(hearer.entries.back().other, c.zoneHearsExit ? hearer.entries.front().other : s.zoneCollider())
            << c.name;
    }
}

TEST(Trigger, AColliderEnabledAgainInsideEntersAgain) {
    Scenario s(0.0f);
    s.w.RunFor(2.0f);
    s.carCollider()->SetEnabled(false);
    // Physics has to run between the two switches, so that the exit is logged before the collider
    // comes back. The car stands still throughout, so the second enter comes from enabling alone.
    s.w.RunFor(0.2f);
    s.carCollider()->SetEnabled(true);
    s.w.RunFor(0.2f);
    EXPECT_EQ(s.zoneLog->Sequence(), "enter,exit,enter");
}

// Destroys whatever enters its object's trigger.
class Shredder final : public Component {
public:
    int entered = 0;
    void OnTriggerEnter(Collider& other) override {
        ++entered;
        DestroyImmediate(other.gameObject());
    }
};

TEST(Trigger, ACallbackMayDestroyWhatEnteredIt) {
    Scenario s;
    Shredder& shredder = s.zone->AddComponent<Shredder>();
    s.w.RunFor(2.0f);
    EXPECT_EQ(shredder.entered, 1);
    EXPECT_EQ(s.zoneLog->Sequence(), "enter,exit") << "the shredded car left as it died";
    // Looked up by name because `s.car` points to an object that the callback has destroyed.
    EXPECT_EQ(s.w.scene.Find("car"), nullptr);
}

TEST(Trigger, ABodyFallingThroughTellsTheTriggerAndTheBodyObject) {
    TestWorld w;
    GameObject& zone = MakeBox(w, "zone", {0, 0, 0}, {4, 1, 4});
    zone.GetComponent<Collider>()->SetTrigger(true);
    ContactLog& zoneLog = zone.AddComponent<ContactLog>();
    // The crate has a body and no collider, its lid a collider and no body. The zone therefore
    // names the lid as what entered, while both the lid's object and the crate's are told.
    GameObject& crate = w.Create("crate");
    crate.transform().SetPosition({0, 5, 0});
    crate.AddComponent<Rigidbody>();
    ContactLog& crateLog = crate.AddComponent<ContactLog>();
    GameObject& lid = MakeBox(w, "lid", {0, 5, 0}, Vector3(0.5f), 0, &crate.transform());
    ContactLog& lidLog = lid.AddComponent<ContactLog>();
    w.RunFor(2.0f);
    ASSERT_LT(crate.transform().position().y, -2.0f);
    EXPECT_EQ(zoneLog.Sequence(), "enter,exit");
    EXPECT_EQ(zoneLog.entries[0].other, lid.GetComponent<Collider>());
    EXPECT_EQ(lidLog.Sequence(), "enter,exit");
    EXPECT_EQ(crateLog.Sequence(), "enter,exit") << "the body's object hears of its child's contacts";
    EXPECT_EQ(crateLog.entries[0].other, zone.GetComponent<Collider>());
}

TEST(Trigger, AVolumeRidingOnAKinematicBodyNoticesStaticThings) {
    Scenario s;
    // The car carries a trigger of its own (its crash volume) on a child, reaching 1 m ahead.
    GameObject& bumper = s.w.Create("bumper", &s.car->transform());
    bumper.transform().SetLocalPosition({1, 0, 0});
    bumper.AddComponent<BoxCollider>().SetTrigger(true);
    ContactLog& bumperLog = bumper.AddComponent<ContactLog>();
    GameObject& wall = MakeBox(s.w, "wall", {6, 0, 0}, Vector3(1));
    ContactLog& wallLog = wall.AddComponent<ContactLog>();
    // Without this the car would drive through the zone on its way to the wall, and the logs would
    // hold contacts that the test is not about.
    s.zoneCollider()->SetEnabled(false);
    ASSERT_TRUE(test::RunUntilTrue(s.w, 3.0f, [&] { return bumperLog.Count("enter") > 0; }));
    // The bumper (1 m ahead, 0.5 m half-size) meets the wall's face at 5.5 when the car is near 4.
    EXPECT_NEAR(s.car->transform().position().x, 4.0f, 0.15f);
    EXPECT_EQ(bumperLog.entries[0].other, wall.GetComponent<Collider>());
    EXPECT_EQ(wallLog.Sequence(), "enter");
    // This enter comes from the bumper alone: with the car near 4, its own box reaches only to
    // about 4.25, well short of the wall at 5.5.
    EXPECT_EQ(s.carLog->Sequence(), "enter") << "the car's object hears its bumper";
}

// A sensor on a parked body, inside a wall: giving the sensor another layer that still meets the
// wall changes nothing for either of them.
TEST(Trigger, ChangingTheLayerOfASensorOnARestingBodyKeepsItsContacts) {
    TestWorld w;
    GameObject& wall = MakeBox(w, "wall", {0, 0, 0}, Vector3(4));
    ContactLog& wallLog = wall.AddComponent<ContactLog>();
    GameObject& car = MakeBox(w, "car", {0, 5, 0}, Vector3(1));
    car.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& sensor = w.Create("sensor", &car.transform());
    // The sensor sits at y = 5 - 4 = 1 and spans 0.5 to 1.5, inside the wall's -2 to 2. The car's
    // own box starts at 4.5 and stays clear of the wall.
    sensor.transform().SetLocalPosition({0, -4, 0});
    sensor.AddComponent<BoxCollider>().SetTrigger(true);
    ContactLog& sensorLog = sensor.AddComponent<ContactLog>();
    w.RunFor(1.0f);  // entered, and the parked car has long gone to sleep
    ASSERT_EQ(sensorLog.Sequence(), "enter");
    sensor.SetLayer(3);
    w.RunFor(1.0f);
    // Dropping the contact and finding it again would read "enter,exit,enter", so the exact match
    // catches a pair that is rebuilt on a layer change.
    EXPECT_EQ(sensorLog.Sequence(), "enter") << "no exit for a contact that never ended";
    EXPECT_EQ(wallLog.Sequence(), "enter");
}

TEST(Trigger, TwoStaticThingsNeverTrigger) {
    TestWorld w;
    GameObject& zone = MakeBox(w, "zone", {0, 0, 0}, Vector3(2));
    zone.GetComponent<Collider>()->SetTrigger(true);
    ContactLog& log = zone.AddComponent<ContactLog>();
    // The rock spans 0 to 1 in x, inside the zone's -1 to 1, so they do overlap; the silence comes
    // from neither having a body.
    MakeBox(w, "rock", {0.5f, 0, 0}, Vector3(1));
    w.RunFor(0.5f);
    EXPECT_EQ(log.Sequence(), "");
}

}  // namespace
}  // namespace rb
