/*
 * Checks Physics::Raycast against colliders whose surfaces can be worked out by hand: the
 * distance, point and normal of the hit, the collider and body it names, and the filters for
 * layers, length and triggers. Most rays start at the origin and run along +z, so a box of size 1
 * centred at z is hit at z - 0.5. Later tests change a scene between rays to pin down which
 * changes count at once and which need a physics step or SyncTransforms.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace rb {
namespace {

using test::MakeBox;
using test::MakeSphere;
using test::TestWorld;

// Compares each component on its own, so a failure shows which axis is off; the label tells table
// cases apart.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(Raycast, HitsTheNearestOfSeveralColliders) {
    TestWorld w;
    // The far box is created before the near sphere, so order of creation cannot produce the right
    // answer by chance. The box called "aside" spans x from 2.5 to 3.5 and is clear of the ray.
    MakeBox(w, "far", {0, 0, 10}, Vector3(1));
    GameObject& nearest = MakeSphere(w, "near", {0, 0, 5}, 0.5f);
    MakeBox(w, "farther", {0, 0, 20}, Vector3(2));
    MakeBox(w, "aside", {3, 0, 2}, Vector3(1));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, nearest.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ExpectVec(hit.point, {0, 0, 4.5f}, 1e-4f, "point");
    ExpectVec(hit.normal, {0, 0, -1}, 1e-4f, "normal");
    EXPECT_EQ(&hit.gameObject(), &nearest);
}

TEST(Raycast, FindsEachKindOfSolidWhereItsSurfaceIs) {
    // The hit point is not listed because it follows from origin, direction and distance.
    struct Case {
        const char* name;
        std::function<void(TestWorld&)> build;
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"box face",
         [](TestWorld& w) {
             // The box is 6 deep, so its near face is at z = -3, 7 from the origin of the ray.
             MakeBox(w, "b", {0, 0, 0}, {2, 4, 6});
         },
         {0, 0, -10},
         {0, 0, 1},
         7.0f,
         {0, 0, -1}},
        {"box turned 45 degrees",
         [](TestWorld& w) {
             GameObject& go = MakeBox(w, "b", {0, 0, 0}, Vector3(2));
             go.transform().SetRotation(math::Euler(0, 45, 0));
             // The rotation was set after the collider was added and no step runs before the ray,
             // so it has to be synced by hand.
             Physics::SyncTransforms();
         },
         // Yawed 45 degrees its +x face looks towards -z and +x; its front edge is at z = -sqrt(2).
         {0.3f, 0, -10},
         {0, 0, 1},
         10.0f - (std::sqrt(2.0f) - 0.3f),
         glm::normalize(Vector3(1, 0, -1))},
        {"scaled box",
         [](TestWorld& w) {
             // The scale is set before the collider is added, so no sync is needed. A default box
             // of size 1 becomes 3 deep: 10 - 1.5 = 8.5.
             GameObject& go = w.Create("b");
             go.transform().SetLocalScale({1, 1, 3});
             go.AddComponent<BoxCollider>();
         },
         {0, 0, -10},
         {0, 0, 1},
         8.5f,
         {0, 0, -1}},
        {"box with a centre offset",
         [](TestWorld& w) {
             // The offset moves the box, not its object: the near face is at 2 - 0.5 = 1.5, which
             // makes 11.5 from z = -10.
             MakeBox(w, "b", {0, 0, 0}, Vector3(1)).GetComponent<BoxCollider>()->SetCenter({0, 0, 2});
         },
         {0, 0, -10},
         {0, 0, 1},
         11.5f,
         {0, 0, -1}},
        {"sphere from above",
         [](TestWorld& w) {
             MakeSphere(w, "s", {0, 0, 0}, 2.0f);
         },
         {0, 10, 0},
         {0, -1, 0},
         8.0f,
         {0, 1, 0}},
        {"capsule side",
         [](TestWorld& w) { w.Create("c").AddComponent<CapsuleCollider>(); },  // radius 0.5, height 2, along y
         {-5, 0.4f, 0},
         {1, 0, 0},
         4.5f,
         {-1, 0, 0}},
        {"capsule cap",
         [](TestWorld& w) { w.Create("c").AddComponent<CapsuleCollider>(); },
         {0, 5, 0},
         {0, -1, 0},
         4.0f,
         {0, 1, 0}},
        {"capsule lying along z",
         [](TestWorld& w) { w.Create("c").AddComponent<CapsuleCollider>().SetDirection(CapsuleDirection::Z); },
         {0, 0, -5},
         {0, 0, 1},
         4.0f,
         {0, 0, -1}},
        {"direction not of unit length",
         [](TestWorld& w) {
             // With a direction of length 7 the distance must still come out in world units, 5 - 1
             // = 4, and not as a multiple of the direction.
             MakeSphere(w, "s", {0, 0, 0}, 1.0f);
         },
         {0, 0, -5},
         {0, 0, 7},
         4.0f,
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the previous shape out of the way of the next ray.
        TestWorld w;
        c.build(w);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        ExpectVec(hit.normal, c.normal, 1e-3f, c.name);
        // The direction is normalized here because one case passes a longer one.
        ExpectVec(hit.point, c.origin + glm::normalize(c.direction) * c.distance, 1e-3f, c.name);
    }
}

TEST(Raycast, SeesOnlyTheLayersInItsMask) {
    TestWorld w;
    GameObject& nearOne = MakeBox(w, "near", {0, 0, 5}, Vector3(1), 8);
    GameObject& farOne = MakeBox(w, "far", {0, 0, 10}, Vector3(1), 9);
    struct Case {
        LayerMask mask;
        GameObject* expected;
    };
    // With both layers in the mask the nearer box wins; with layer 9 alone the ray passes through
    // it. A layer without objects and an empty mask both find nothing.
    for (const Case& c :
         {Case{LayerMask::Of(9), &farOne}, Case{LayerMask::Of(8) | LayerMask::Of(9), &nearOne},
          Case{LayerMask::Of(8), &nearOne}, Case{LayerMask::Of(0), nullptr}, Case{LayerMask::None(), nullptr}}) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << "mask " << c.mask.value;
        // The hit's object is read only after a hit, since a miss leaves no object to ask for.
        if (found && c.expected) {
            EXPECT_EQ(&hit.gameObject(), c.expected) << "mask " << c.mask.value;
        }
    }
}

TEST(Raycast, StopsAtItsMaximumLength) {
    TestWorld w;
    MakeBox(w, "b", {0, 0, 5}, Vector3(1));  // near face at 4.5
    struct Case {
        float length;
        bool hits;
    };
    // The limit is inclusive: a length of exactly 4.5 reaches the face. Zero and negative lengths
    // are accepted and hit nothing.
    for (auto [length, hits] :
         {Case{4.4f, false}, Case{4.5f, true}, Case{4.6f, true}, Case{0.0f, false}, Case{-1.0f, false}})
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, length), hits) << "length " << length;
}

TEST(Raycast, PassesThroughTriggerVolumesUnlessAskedToStopThere) {
    TestWorld w;
    GameObject& zone = MakeBox(w, "zone", {0, 0, 3}, Vector3(1));
    zone.GetComponent<Collider>()->SetTrigger(true);
    GameObject& wall = MakeBox(w, "wall", {0, 0, 8}, Vector3(1));
    RaycastHit hit;
    // The zone's face at 2.5 is nearer than the wall's at 7.5, so reaching the wall shows that
    // triggers are skipped by default.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.gameObject(), &wall);
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, LayerMask::All(), QueryTriggers::Collide));
    EXPECT_EQ(&hit.gameObject(), &zone);
}

TEST(Raycast, IgnoresDisabledCollidersAndInactiveObjects) {
    TestWorld w;
    GameObject& nearOne = MakeBox(w, "near", {0, 0, 5}, Vector3(1));
    GameObject& farOne = MakeBox(w, "far", {0, 0, 10}, Vector3(1));
    RaycastHit hit;
    // No frame runs anywhere in this test, so each switch has to show in the very next ray.
    nearOne.GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.gameObject(), &farOne) << "collider disabled";
    nearOne.GetComponent<Collider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.gameObject(), &nearOne) << "collider enabled again";
    nearOne.SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.gameObject(), &farOne) << "object deactivated";
    // The near box is still inactive at this point, so removing the far one leaves nothing to hit.
    DestroyImmediate(farOne);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "far one destroyed";
}

TEST(Raycast, ReportsTheBodyAboveAColliderOnAChild) {
    TestWorld w;
    GameObject& car = w.Create("car");
    car.transform().SetPosition({0, 0, 10});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    // The position is in world space: the door is at z = 8, in front of the car's own origin at z
    // = 10.
    GameObject& door = MakeBox(w, "door", {0, 0, 8}, Vector3(1), 0, &car.transform());
    GameObject& wheel = w.Create("wheel", &door.transform());
    // This one is local to the door and puts the wheel at (2, 0, 8) in the world, clear of the
    // door, which ends at x = 0.5. The body is then two levels up.
    wheel.transform().SetLocalPosition({2, 0, 0});
    wheel.AddComponent<SphereCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, door.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, &body);
    // The hit's transform is that of the body, while its collider stays the child that was struck.
    EXPECT_EQ(&hit.transform(), &car.transform());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit)) << "grandchild";
    EXPECT_EQ(hit.collider, wheel.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(door.GetComponent<Collider>()->attachedRigidbody(), &body);
}

TEST(Raycast, StartingInsideAColliderHitsOnlyWhatLiesBeyond) {
    TestWorld w;
    // The box reaches from -2 to 2 around the start of the ray. Neither its inside nor the far
    // face at z = 2 counts as a hit.
    MakeBox(w, "around", {0, 0, 0}, Vector3(4));
    GameObject& beyond = MakeSphere(w, "beyond", {0, 0, 6}, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.gameObject(), &beyond);
}

TEST(Raycast, SeesStaticCollidersWhereCodeMovedThemAfterTheNextStep) {
    TestWorld w;
    GameObject& wall = MakeBox(w, "wall", {0, 0, 5}, Vector3(1));
    // Moved after the collider was added, and without a sync: picking this up is left to the
    // physics step.
    wall.transform().SetPosition({0, 0, 15});
    RaycastHit hit;
    w.RunFor(0.05f);  // at 60 frames a second the first step comes in the second frame
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
    wall.transform().SetPosition({0, 0, 25});
    // Does without a step what the frames above did for the first move.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 24.5f, 1e-4f) << "after SyncTransforms";
}

TEST(Raycast, SeesACollidersNewSizeWhenItsObjectIsScaled) {
    TestWorld w;
    GameObject& wall = MakeBox(w, "wall", {0, 0, 10}, Vector3(1));
    // Size 1 times scale 4 is 4 deep, so the near face comes to 10 - 2 = 8.
    wall.transform().SetLocalScale({1, 1, 4});
    w.RunFor(0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // Size and scale multiply: 2 * 4 is 8 deep, which brings the face to 10 - 4 = 6. Unlike the
    // scale above, the size is followed by no frame.
    wall.GetComponent<BoxCollider>()->SetSize({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "a new size counts at once";
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
}

TEST(Raycast, HitsAFallingBodyWhereItIsNow) {
    TestWorld w;
    GameObject& crate = MakeBox(w, "crate", {0, 50, 0}, Vector3(1));
    crate.AddComponent<Rigidbody>();
    w.RunFor(1.0f);
    const float y = crate.transform().position().y;
    // A second of free fall covers about 4.9 m, from 50 to about 45. The check makes sure the
    // crate really moved before the ray is compared with it.
    ASSERT_LT(y, 46.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 100, 0}, {0, -1, 0}, hit));
    // The ray comes from above and meets the top face, half a unit over the centre, so transform
    // and physics must agree on the height.
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, crate.GetComponent<Rigidbody>());
}

TEST(Raycast, FindsNothingWithoutAScene) {
    // No TestWorld is made here, so the query must report a miss even with no scene to search.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace rb
