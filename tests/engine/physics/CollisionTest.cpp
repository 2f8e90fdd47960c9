/*
 * Drops spheres and a compound body onto static boxes and checks which contacts are reported and
 * which layer pairs pass through each other. A box becomes static simply by having no Rigidbody,
 * while a ContactLog component records the callbacks its object receives. Each test builds a
 * world, sets up layers and objects, runs simulated time, then reads the logs and final positions.
 * Both sides of a contact are told, each from its own point of view.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace rb {
namespace {

using test::ContactLog;
using test::MakeBox;
using test::MakeSphere;
using test::TestWorld;

TEST(Collision, ASphereDroppedOnABoxReportsTheTopFaceAndAnUpwardNormal) {
    TestWorld w;
    GameObject& table = MakeBox(w, "table", {0, 0, 0}, {4, 1, 4});  // top face at y = 0.5
    ContactLog& tableLog = table.AddComponent<ContactLog>();
    GameObject& ball = MakeSphere(w, "ball", {0.3f, 3, -0.2f}, 0.5f);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    ContactLog& ballLog = ball.AddComponent<ContactLog>();
    w.RunFor(2.0f);

    // Fatal on mismatch, because First is dereferenced right after.
    ASSERT_EQ(ballLog.Count("collision"), 1) << "once, however long it rests there";
    const Collision& hit = ballLog.First("collision")->collision;
    EXPECT_EQ(hit.collider, table.GetComponent<Collider>());
    // Null because the table has a collider but no Rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, ball.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
    EXPECT_NEAR(hit.point.x, 0.3f, 0.05f);
    EXPECT_NEAR(hit.point.z, -0.2f, 0.05f);
    EXPECT_GT(glm::dot(hit.normal, math::kUp), 0.99f);
    // It fell 2 m: about 6.3 m/s downwards as it met the table.
    EXPECT_NEAR(hit.relativeVelocity.y, -6.2f, 0.4f);

    // The table's view mirrors the ball's: collider and rigidbody name the ball, and the normal
    // and relative velocity change sign.
    ASSERT_EQ(tableLog.Count("collision"), 1);
    const Collision& felt = tableLog.First("collision")->collision;
    EXPECT_EQ(felt.collider, ball.GetComponent<Collider>());
    EXPECT_EQ(felt.rigidbody, &body);
    EXPECT_GT(glm::dot(felt.normal, math::kDown), 0.99f);
    // On the ball's surface, which has sunk a little into the table by the step it is found.
    EXPECT_NEAR(felt.point.y, 0.45f, 0.05f);
    EXPECT_NEAR(felt.relativeVelocity.y, 6.2f, 0.4f);

    // The table's top at 0.5 plus the radius of 0.5.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f) << "resting on the table";
    EXPECT_TRUE(ballLog.Count("enter") == 0 && ballLog.Count("exit") == 0);
}

TEST(Collision, LayersTheMatrixKeepsApartPassThroughEachOther) {
    struct Case {
        int ballLayer, floorLayer;
        bool lands;
    };
    // The pair 8 and 9 is tried both ways round, since the matrix must be symmetric. Layer 8 on
    // layer 10 shows that only the named pair is ignored, not the whole layer.
    for (auto [ballLayer, floorLayer, lands] :
         {Case{8, 9, false}, Case{9, 8, false}, Case{8, 10, true}, Case{0, 0, true}}) {
        TestWorld w;
        Physics::IgnoreLayerCollision(8, 9);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
        MakeBox(w, "floor", {0, 0, 0}, {4, 1, 4}, floorLayer);
        GameObject& ball = MakeSphere(w, "ball", {0, 2, 0}, 0.5f, ballLayer);
        ball.AddComponent<Rigidbody>();
        ContactLog& log = ball.AddComponent<ContactLog>();
        w.RunFor(1.5f);
        // A ball that lands rests at y = 1. One that passes through falls about 11 m in 1.5 s and
        // ends near -9, so 0.9 separates the two clearly.
        EXPECT_EQ(ball.transform().position().y > 0.9f, lands) << ballLayer << " on " << floorLayer;
        EXPECT_EQ(log.Count("collision"), lands ? 1 : 0) << ballLayer << " on " << floorLayer;
    }
}

TEST(Collision, ChangingALayerOrTheMatrixDuringPlayTakesHoldAtTheNextStep) {
    struct Case {
        const char* name;
        int ballLayer, floorLayer;
        void (*change)(GameObject& ball, GameObject& floor);
    };
    // Three ways to separate a resting pair: move the ball's layer, move the floor's layer, or
    // change the matrix for layers that stay as they are.
    const Case cases[] = {
        {"the ball moves to a layer the floor's ignores", 0, 9,
         [](GameObject& ball, GameObject&) { ball.SetLayer(8); }},
        {"the floor moves to a layer the ball's ignores", 8, 0,
         [](GameObject&, GameObject& floor) { floor.SetLayer(9); }},
        {"the matrix starts keeping their layers apart", 0, 10,
         [](GameObject&, GameObject&) { Physics::IgnoreLayerCollision(0, 10); }},
    };
    for (const Case& c : cases) {
        TestWorld w;
        Physics::IgnoreLayerCollision(8, 9);
        GameObject& floor = MakeBox(w, "floor", {0, 0, 0}, {4, 1, 4}, c.floorLayer);
        GameObject& ball = MakeSphere(w, "ball", {0, 1.5f, 0}, 0.5f, c.ballLayer);
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        // Waits until the ball is asleep. A sleeping body is not simulated, so the change must
        // also wake it, or it would stay on a floor it no longer collides with.
        ASSERT_TRUE(test::RunUntilTrue(w, 5.0f, [&] { return body.IsSleeping(); })) << c.name;
        c.change(ball, floor);
        w.RunFor(1.0f);
        EXPECT_LT(ball.transform().position().y, 0.0f) << c.name;
    }
}

TEST(Collision, TheMatrixHoldsForEachPartOfACompoundBody) {
    TestWorld w;
    Physics::IgnoreLayerCollision(8, 9);
    GameObject& floor = MakeBox(w, "floor", {0, 0, 0}, {10, 1, 10}, 9);
    ContactLog& floorLog = floor.AddComponent<ContactLog>();
    GameObject& bench = w.Create("bench");
    bench.transform().SetPosition({0, 2, 0});
    bench.AddComponent<Rigidbody>();
    // The legs have no Rigidbody of their own; as children of the bench their colliders belong to
    // its single body. Each must still be filtered by its own layer, 0 here and 8 for the ghost
    // leg.
    GameObject& solidLeg = MakeBox(w, "solid leg", {-1, 2, 0}, Vector3(0.5f), 0, &bench.transform());
    MakeBox(w, "ghost leg", {1, 2, 0}, Vector3(0.5f), 8, &bench.transform());
    w.RunFor(3.0f);
    // At least one and not exactly one: held up on one side only, the bench can tip and touch the
    // floor again.
    ASSERT_GE(floorLog.Count("collision"), 1);
    for (const auto& e : floorLog.entries)
        EXPECT_EQ(e.other, solidLeg.GetComponent<Collider>()) << "only the solid leg";
    // An upright leg of size 0.5 has its centre at 0.5 + 0.25 = 0.75; the bound leaves a little
    // room for sinking in.
    EXPECT_GT(solidLeg.transform().position().y, 0.7f) << "the solid leg stands on the floor";
}

TEST(Collision, ACallbackMayDestroyTheBodyThatHit) {
    TestWorld w;
    struct Mine final : Component {
        int hits = 0;
        void OnCollisionEnter(const Collision& c) override {
            ++hits;
            // From the floor's side the other collider is the ball's, so this destroys the falling
            // object while its own contact is being reported.
            Destroy(c.collider->gameObject());
        }
    };
    GameObject& floor = MakeBox(w, "floor", {0, 0, 0}, {4, 1, 4});
    Mine& mine = floor.AddComponent<Mine>();
    GameObject& ball = MakeSphere(w, "ball", {0, 2, 0}, 0.5f);
    ball.AddComponent<Rigidbody>();
    // Gives the ball a listener too, so the contact has a receiver on the object being destroyed.
    // The reference must not be read after the run, because the component goes away with the ball.
    ContactLog& log = ball.AddComponent<ContactLog>();
    w.RunFor(1.5f);
    EXPECT_EQ(mine.hits, 1);
    // Looked up by name, since the ball reference is no longer valid once the object is destroyed.
    EXPECT_EQ(w.scene.Find("ball"), nullptr);
    (void)log;
}

}  // namespace
}  // namespace rb
