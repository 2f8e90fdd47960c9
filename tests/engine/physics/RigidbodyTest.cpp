/*
 * Checks how a Rigidbody moves and how it stays in step with its object's transform: impulses and
 * explosions, kinematic moves, sleeping and waking, colliders on child objects, copying, pooling,
 * and pairs told to ignore each other. Velocities and positions set from code are mostly read back
 * before a frame runs, because they must count at once, while motion is checked after running the
 * world for a while. Expected values come from plain mechanics with gravity at 9.81, so half a
 * second of free fall is about 1.2 m and a full second about 4.9 m. Boxes that rest on something
 * are 1 high on a surface at 0.5, which puts their centre at 1.0. Tests on waking first wait until
 * the body sleeps, since otherwise they would prove nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace rb {
namespace {

using test::ContactLog;
using test::MakeBox;
using test::MakeSphere;
using test::TestWorld;

// With gravity off and nothing near it, the ball moves only by what a test does to it. Its radius
// is 0.5, which the gaps in the explosion tests rely on.
Rigidbody& FloatingBall(TestWorld& w, const Vector3& position, float mass) {
    GameObject& go = MakeSphere(w, "ball", position, 0.5f);
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(mass);
    return body;
}

TEST(Rigidbody, ExplosionStrengthFallsLinearlyToZeroAtTheRadius) {
    // Blast of strength 10 and radius 10 at the origin; a 2 kg ball whose nearest point is at `gap`.
    struct Case {
        float gap;
        float radius;
        float speed;
    };
    // The speed is strength * (1 - gap / radius) / mass: a gap of 2.5 gives 10 * 0.75 / 2 = 3.75.
    // At the radius and beyond it is zero. A radius of 0 switches the fall-off off, so even a gap
    // of 12 gets the full 10 / 2 = 5.
    for (auto [gap, radius, speed] :
         {Case{0.0f, 10, 5.0f}, Case{2.5f, 10, 3.75f}, Case{5.0f, 10, 2.5f}, Case{7.5f, 10, 1.25f},
          Case{10.0f, 10, 0.0f}, Case{12.0f, 10, 0.0f}, Case{12.0f, 0, 5.0f}}) {
        TestWorld w;
        // The centre sits one ball radius beyond the gap, because the fall-off is measured to the
        // nearest point of the surface.
        Rigidbody& ball = FloatingBall(w, {gap + 0.5f, 0, 0}, 2.0f);
        ball.AddExplosionImpulse(10.0f, {0, 0, 0}, radius);
        const Vector3 v = ball.velocity();
        EXPECT_NEAR(glm::length(v), speed, 1e-4f) << "gap " << gap << " radius " << radius;
        // A ball that was not pushed has no direction, and dividing by its zero speed would give
        // NaN.
        if (speed > 0.0f) {
            EXPECT_GT(v.x / glm::length(v), 0.999f) << "pushed straight away, gap " << gap;
        }
        EXPECT_NEAR(glm::length(ball.angularVelocity()), 0.0f, 1e-3f) << "a push through the centre does not spin";
    }
}

TEST(Rigidbody, AnUpwardsModifierThrowsThingsUp) {
    TestWorld w;
    Rigidbody& ball = FloatingBall(w, {5.5f, 0, 0}, 1.0f);
    // The nearest point is (5, 0, 0), so half the strength is left: 10 * 0.5 / 1 = 5. The modifier
    // lowers the apparent centre to (0, -5, 0), and from there to that same point is (5, 5, 0),
    // which is why x and y come out equal.
    ball.AddExplosionImpulse(10.0f, {0, 0, 0}, 10.0f, 5.0f);
    const Vector3 v = ball.velocity();
    EXPECT_NEAR(glm::length(v), 5.0f, 1e-3f) << "the fall-off still counts from the real centre";
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "the apparent centre sits 5 m below: 45 degrees up";
}

TEST(Rigidbody, ImpulsesChangeVelocityByImpulseOverMassAndSpinWhenOffCentre) {
    TestWorld w;
    Rigidbody& ball = FloatingBall(w, {0, 0, 0}, 4.0f);
    // An impulse through the centre gives 8 / 4 = 2 m/s along x and no spin.
    ball.AddImpulse({8, 0, 0});
    EXPECT_NEAR(ball.velocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(glm::length(ball.angularVelocity()), 0.0f, 1e-5f);
    // Clears the speed of the first push so that the next check sees the second push alone.
    ball.SetVelocity({0, 0, 0});
    // The point lies on the ball's surface, 0.5 from the centre and at right angles to the push.
    // The linear part is the same as for a central push, 4 / 4 = 1 m/s, and the spin comes on top,
    // reported in degrees per second.
    ball.AddImpulseAtPosition({0, 0, 4}, {0.5f, 0, 0});
    EXPECT_NEAR(ball.velocity().z, 1.0f, 1e-5f);
    // Torque r x J = (0.5,0,0) x (0,0,4) = (0,-2,0); inertia 0.4 m r^2 = 0.4: -5 rad/s about y.
    EXPECT_NEAR(ball.angularVelocity().y, -5.0f * math::kRad2Deg, 1e-2f);
    // The tolerance leaves room for one physics step of 0.02 s more or less.
    w.RunFor(0.5f);
    EXPECT_NEAR(ball.transform().position().z, 0.5f, 0.03f) << "it coasts at 1 m/s";
}

// Pushes its kinematic road piece towards -z every physics step, the way the road moves.
class RoadMover final : public Component {
public:
    // In metres per second, towards -z.
    float speed = 3.0f;
    // Counts the steps that really ran, so a test can work out the exact distance without guessing
    // how frames and steps line up.
    int steps = 0;
    void FixedUpdate() override {
        Rigidbody& body = *GetComponent<Rigidbody>();
        // Each target builds on the body's current position, so the moves add up from step to
        // step.
        body.MovePosition(body.position() + Vector3(0, 0, -speed * Time::FixedDeltaTime()));
        ++steps;
    }
};

TEST(Rigidbody, MovePositionCarriesAKinematicRoadPieceAndWhatRestsOnIt) {
    TestWorld w;
    GameObject& road = MakeBox(w, "road", {0, 0, 0}, {10, 1, 40});
    Rigidbody& roadBody = road.AddComponent<Rigidbody>();
    roadBody.SetKinematic(true);
    GameObject& crate = MakeBox(w, "crate", {0, 1.0f, 0}, Vector3(1));
    Rigidbody& crateBody = crate.AddComponent<Rigidbody>();
    // The road must stand still until the crate sleeps, so the mover is added only afterwards.
    ASSERT_TRUE(test::RunUntilTrue(w, 5.0f, [&] { return crateBody.IsSleeping(); })) << "the crate settles";

    RoadMover& mover = road.AddComponent<RoadMover>();
    w.RunFor(0.1f);
    EXPECT_FALSE(crateBody.IsSleeping()) << "a moving road wakes what lies on it";
    for (int i = 0; i < 4; ++i) {
        w.RunFor(0.5f);
        // Each step of 0.02 s moves the road 3 * 0.02 = 0.06, so 25 steps give -1.5. The distance
        // comes from the step count and not from the time, which allows the tight tolerance.
        const float expected = -mover.speed * 0.02f * static_cast<float>(mover.steps);
        EXPECT_NEAR(road.transform().position().z, expected, 1e-4f) << "after " << mover.steps << " steps";
        EXPECT_NEAR(roadBody.position().z, expected, 1e-4f);
        EXPECT_NEAR(road.transform().position().y, 0.0f, 1e-6f);
    }
    const float roadTravel = -road.transform().position().z;
    // The crate slips at first, until friction has brought it up to the road's speed, so it may
    // lag behind by up to a quarter of the way.
    EXPECT_GT(-crate.transform().position().z, 0.75f * roadTravel) << "friction carries the crate along";
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
    EXPECT_NEAR(crateBody.velocity().z, -mover.speed, 0.3f);
}

TEST(Rigidbody, RestingBodiesSleepAndWakeWhenCodeMovesThem) {
    TestWorld w;
    MakeBox(w, "floor", {0, 0, 0}, {10, 1, 10});
    GameObject& crate = MakeBox(w, "crate", {0, 1.0f, 0}, Vector3(1));
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    // Only a sleeping crate can show that moving its transform wakes it.
    ASSERT_TRUE(test::RunUntilTrue(w, 5.0f, [&] { return body.IsSleeping(); }));
    // Set on the transform, not on the body, so the body has to notice the change by itself.
    crate.transform().SetPosition({2, 5, 0});
    EXPECT_NEAR(body.position().y, 5.0f, 1e-5f) << "where code put it, even before the step";
    w.RunFor(0.1f);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_LT(crate.transform().position().y, 5.0f) << "falling again";
    EXPECT_NEAR(crate.transform().position().x, 2.0f, 1e-3f);
    // From 5 down to 1 takes about 0.9 s, which leaves a good second to settle. The floor reaches
    // to x = 5, so the crate still lands on it at x = 2.
    w.RunFor(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
}

TEST(Rigidbody, SettingPositionIsImmediate) {
    TestWorld w;
    GameObject& crate = MakeBox(w, "crate", {0, 0, 0}, Vector3(1));
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    // Unlike MovePosition this is a jump: the transform and the ray below must show it before any
    // step has run.
    body.SetPosition({0, 0, 7});
    EXPECT_NEAR(crate.transform().position().z, 7.0f, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "queries see it at once";
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    w.RunFor(0.1f);
    EXPECT_NEAR(body.position().z, 7.0f, 1e-6f);
    // Were the jump taken for a motion, the body would carry a speed that could be passed on to
    // what touches it.
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-4f) << "a jump is not a motion";
}

TEST(Rigidbody, KinematicAndGravitySwitchesTakeHoldAtOnce) {
    TestWorld w;
    GameObject& part = MakeBox(w, "part", {0, 10, 0}, Vector3(1));
    Rigidbody& body = part.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    w.RunFor(0.5f);
    EXPECT_NEAR(part.transform().position().y, 10.0f, 1e-5f) << "kinematic: stays";
    body.SetKinematic(false);
    // Given right after the switch and before any step, the push must not be lost as it would be
    // on a kinematic body.
    body.AddImpulse({0, 0, 3});  // the falling part gets its push in the same frame
    w.RunFor(0.5f);
    // Half a second of fall takes the part from 10 to about 8.8.
    EXPECT_LT(part.transform().position().y, 9.0f) << "dynamic: falls";
    EXPECT_GT(part.transform().position().z, 1.0f);
    body.SetUseGravity(false);
    // Switching gravity off does not take away the speed already gained, so it is cleared as well;
    // otherwise the part would drift on.
    body.SetVelocity({0, 0, 0});
    const float y = part.transform().position().y;
    w.RunFor(0.5f);
    EXPECT_NEAR(part.transform().position().y, y, 1e-4f) << "no gravity: hangs";
}

TEST(Rigidbody, ABodyRestsSteadilyOnTheCollidersOfItsChildren) {
    TestWorld w;
    MakeBox(w, "floor", {0, 0, 0}, {10, 1, 10});
    GameObject& bench = w.Create("bench");
    bench.transform().SetPosition({0, 1.5f, 0});
    // The body is added before there are colliders, so the legs and the seat have to join a body
    // that already exists.
    Rigidbody& body = bench.AddComponent<Rigidbody>();
    // Positions are in world space: the legs are centred at 1.0, half a metre below the bench's
    // own origin at 1.5.
    MakeBox(w, "left leg", {-1, 1, 0}, Vector3(0.4f), 0, &bench.transform());
    MakeBox(w, "right leg", {1, 1, 0}, Vector3(0.4f), 0, &bench.transform());
    MakeBox(w, "seat", {0, 1.5f, 0}, {3, 0.2f, 1}, 0, &bench.transform());
    // Each leg has a volume of 0.4^3 = 0.064 and the seat 3 * 0.2 * 1 = 0.6, so the legs lower the
    // centre by 0.5 * 0.128 / 0.728, about 0.088. It is read before any frame runs.
    EXPECT_NEAR(body.worldCenterOfMass().y, 1.5f - 0.5f * 2 * 0.064f / (2 * 0.064f + 0.6f), 1e-3f)
        << "legs pull the centre of mass down by their share of the volume";
    w.RunFor(3.0f);
    // The floor's top is at 0.5, the legs' centres are 0.2 above it, and the bench's origin is 0.5
    // above those: 1.2.
    EXPECT_NEAR(bench.transform().position().y, 1.2f, 0.03f) << "legs (0.4 high, centres 0.5 below) on the floor";
    EXPECT_GT(glm::dot(bench.transform().up(), math::kUp), 0.999f) << "not tipping";
}

TEST(Rigidbody, ABodyWhoseOnlyColliderIsATurnedChildRestsOnThatCollider) {
    TestWorld w;
    MakeBox(w, "floor", {0, 0, 0}, {20, 1, 20});
    GameObject& sign = w.Create("sign");
    sign.transform().SetPosition({0, 3, 0});
    Rigidbody& body = sign.AddComponent<Rigidbody>();
    // A board 4 long, 1 high, 0.2 thick, turned 90 degrees about z so that it stands 4 tall.
    GameObject& board = MakeBox(w, "board", {1, 3, 0}, {4, 1, 0.2f}, 0, &sign.transform());
    // The child is turned and scaled after its collider was added, so the shape attached to the
    // body has to follow both changes.
    board.transform().SetLocalRotation(math::Euler(0, 0, 90));
    board.transform().SetLocalScale({1, 1, 3});  // 0.6 thick: it stands without toppling
    w.RunFor(3.0f);
    // The floor's top is at 0.5 and half of the standing length is 2.
    EXPECT_NEAR(board.transform().position().y, 0.5f + 2.0f, 0.03f) << "standing on its 4 m length";
    EXPECT_NEAR(board.transform().position().x, 1.0f, 0.03f);
    EXPECT_GT(glm::dot(sign.transform().up(), math::kUp), 0.999f) << "the body keeps its own upright pose";
    // The board stands 1 m to the side of the body's origin. If the centre of mass stayed at that
    // origin instead of moving to the board, the sign would tip over.
    EXPECT_NEAR(body.worldCenterOfMass().y, board.transform().position().y, 1e-3f);
}

TEST(Rigidbody, ReparentedCollidersJoinAndLeaveBodies) {
    TestWorld w;
    GameObject& crate = MakeBox(w, "crate", {0, 10, 0}, Vector3(1));
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    // Keeps the crate hanging at 10 while the plank is still on its own.
    body.SetKinematic(true);
    GameObject& plank = MakeBox(w, "plank", {0, 10, 3}, Vector3(1));
    RaycastHit hit;
    // Coming from z = 10 the ray meets the plank's face at 3.5 before it could reach the crate.
    ASSERT_TRUE(Physics::Raycast({0, 10, 10}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "static at first";

    plank.transform().SetParent(&crate.transform());
    // Freed only after the plank has joined, so that both fall together from the start.
    body.SetKinematic(false);
    w.RunFor(0.5f);
    // Straight down at z = 3 the ray misses the crate, which ends at 0.5, so the body it reports
    // can only come through the plank.
    ASSERT_TRUE(Physics::Raycast({0, 20, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, &body) << "joined the crate";
    EXPECT_LT(plank.transform().position().y, 9.0f) << "falls with it";
    EXPECT_NEAR(plank.transform().position().z - crate.transform().position().z, 3.0f, 1e-3f);

    plank.transform().SetParent(nullptr);
    // Gives physics a few steps to take the plank out of the body before its height is noted.
    w.RunFor(0.1f);
    const float y = plank.transform().position().y;
    w.RunFor(0.5f);
    EXPECT_NEAR(plank.transform().position().y, y, 1e-5f) << "static again once let go";
    ASSERT_TRUE(Physics::Raycast({0, 20, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST(Rigidbody, DisablingABodyLeavesItsCollidersStaticInPlace) {
    TestWorld w;
    GameObject& crate = MakeBox(w, "crate", {0, 10, 0}, Vector3(1));
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    w.RunFor(0.2f);
    // Taken in mid-fall, so the crate must stop where it is and not drift on with its last speed.
    body.SetEnabled(false);
    const float y = crate.transform().position().y;
    w.RunFor(0.5f);
    EXPECT_NEAR(crate.transform().position().y, y, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    // The ray still hits, so the collider stayed in the world; it just has no body any more.
    EXPECT_EQ(hit.rigidbody, nullptr);
    body.SetEnabled(true);
    w.RunFor(0.5f);
    // Even starting from rest it falls about 1.2 m in this time, well over the half metre asked
    // for.
    EXPECT_LT(crate.transform().position().y, y - 0.5f);
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, &body);
}

TEST(Rigidbody, ABodyFallsWhenWhatHeldItUpGoesAway) {
    TestWorld w;
    GameObject& shelf = MakeBox(w, "shelf", {0, 0, 0}, {4, 1, 4});
    GameObject& crate = MakeBox(w, "crate", {0, 1.0f, 0}, Vector3(1));
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    // Asleep on the shelf, the crate has to be woken by the shelf's going; otherwise it would hang
    // in the air.
    ASSERT_TRUE(test::RunUntilTrue(w, 5.0f, [&] { return body.IsSleeping(); }));
    shelf.SetActive(false);
    w.RunFor(0.5f);
    // From 1.0 the fall of about 1.2 m ends near -0.2, below where the shelf was.
    EXPECT_LT(crate.transform().position().y, 0.0f);
}

TEST(Rigidbody, InstantiateCopiesBodyAndColliderSettings) {
    TestWorld w;
    GameObject& tpl = w.scene.CreateTemplate("debris");
    Rigidbody& body = tpl.AddComponent<Rigidbody>();
    // The values differ from one another, so a setting that was mixed up or left at its default
    // shows in the copy.
    body.SetMass(3.0f);
    body.SetKinematic(true);
    body.SetDrag(2.0f);
    body.SetUseGravity(false);
    BoxCollider& box = tpl.AddComponent<BoxCollider>();
    box.SetSize({1, 2, 3});
    box.SetCenter({0, 1, 0});
    box.SetTrigger(true);
    CapsuleCollider& capsule = tpl.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleDirection::Z);
    capsule.SetHeight(4.0f);
    capsule.SetRadius(0.25f);
    tpl.AddComponent<SphereCollider>().SetRadius(0.75f);

    GameObject& copy = w.scene.Instantiate(tpl);
    const Rigidbody& b = *copy.GetComponent<Rigidbody>();
    EXPECT_EQ(b.mass(), 3.0f);
    EXPECT_TRUE(b.isKinematic());
    EXPECT_EQ(b.drag(), 2.0f);
    EXPECT_FALSE(b.useGravity());
    const BoxCollider& bc = *copy.GetComponent<BoxCollider>();
    EXPECT_EQ(bc.size(), Vector3(1, 2, 3));
    EXPECT_EQ(bc.center(), Vector3(0, 1, 0));
    EXPECT_TRUE(bc.isTrigger());
    const CapsuleCollider& cc = *copy.GetComponent<CapsuleCollider>();
    EXPECT_EQ(cc.direction(), CapsuleDirection::Z);
    EXPECT_EQ(cc.height(), 4.0f);
    EXPECT_EQ(cc.radius(), 0.25f);
    EXPECT_EQ(copy.GetComponent<SphereCollider>()->radius(), 0.75f);
    // The copy's collider must belong to the copy's own body, not to that of the template.
    EXPECT_EQ(cc.attachedRigidbody(), &b) << "the copy is live in the world";
    // Each of these types must also be found by name in the registry.
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider"})
        EXPECT_NE(ComponentRegistry::Instance().Find(name), nullptr) << name;
}

TEST(Rigidbody, ComingBackFromAPoolStartsAtRestWhereItIsPut) {
    TestWorld w;
    GameObject& shell = MakeSphere(w, "shell", {0, 5, 0}, 0.1f);
    Rigidbody& body = shell.AddComponent<Rigidbody>();
    // Gives the shell a speed and a place of its own, which must not come back later.
    body.AddImpulse({0, 0, 5});
    w.RunFor(0.3f);
    shell.SetActive(false);
    // Place and speed are both reset while the object is inactive, and both must hold from the
    // moment it is switched on, before any step.
    shell.transform().SetPosition({0, 5, 0});
    body.SetVelocity({0, 0, 0});
    shell.SetActive(true);
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(body.position().z, 0.0f, 1e-6f);
    body.AddImpulse({0, 0, 1});
    // The impulse of 1 must be the whole speed; a remainder of the first push would add to it.
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-5f);
}

// Code pushes a body where its transform is now, even when that moved since the last step (a
// soldier's part riding a car, set free and thrown in the same frame).
TEST(Rigidbody, PushesMeetTheBodyWhereItsTransformHasMovedSinceTheLastStep) {
    TestWorld w;
    Rigidbody& ball = FloatingBall(w, {100, 0, 0}, 2.0f);
    w.Frame();
    // Moved without a sync or a step, so physics last saw the ball at x = 100, far outside the
    // blast radius.
    ball.transform().SetPosition({5.5f, 0, 0});
    // With its centre at 5.5 the ball's nearest point is 5 away: 10 * 0.5 / 2 = 2.5.
    ball.AddExplosionImpulse(10.0f, {0, 0, 0}, 10.0f);
    EXPECT_NEAR(glm::length(ball.velocity()), 2.5f, 1e-3f) << "5 m from the blast, not 94.5";
    ball.SetVelocity({0, 0, 0});
    ball.transform().SetPosition({-20, 0, 0});
    // The point is the ball's centre as its transform has it now. Measured from the old place, the
    // push would have a long lever and would spin the ball.
    ball.AddImpulseAtPosition({0, 0, 4}, {-20, 0, 0});
    EXPECT_NEAR(glm::length(ball.angularVelocity()), 0.0f, 1e-3f) << "a push through its centre does not spin it";
    EXPECT_NEAR(ball.worldCenterOfMass().x, -20.0f, 1e-4f);
}

// A free body inside another falls as one would alone, whichever of the two joined first.
TEST(Rigidbody, NestedFreeBodiesFallTheSameWhicheverJoinedTheWorldFirst) {
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child first" : "parent first");
        TestWorld w;
        GameObject& parent = MakeSphere(w, "outer", {0, 50, 0}, 0.5f);
        // The position is in world space, so the balls are side by side, 3 apart, and do not
        // touch.
        GameObject& child = MakeSphere(w, "inner", {3, 50, 0}, 0.5f, 0, &parent.transform());
        if (childFirst) {
            child.AddComponent<Rigidbody>();
            parent.AddComponent<Rigidbody>();
        } else {
            parent.AddComponent<Rigidbody>();
            child.AddComponent<Rigidbody>();
        }
        w.RunFor(1.0f);
        // The child could be moved twice, by its own body and by its parent's transform. That
        // would show as a fall of about 9.8 m instead of 4.9.
        const float fallen = 50.0f - child.transform().position().y;
        EXPECT_NEAR(fallen, 50.0f - parent.transform().position().y, 0.05f) << "both fall alike";
        EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.3f) << "about g/2 in one second, not twice that";
    }
}

TEST(Rigidbody, ABodyOutOfTheWorldKeepsTheVelocityItLeftWith) {
    TestWorld w;
    Rigidbody& ball = FloatingBall(w, {0, 0, 0}, 1.0f);
    ball.SetVelocity({0, 0, 7});
    w.Frame();
    // Replaces the 7 from before, so an old value kept from an earlier frame would be noticed
    // below.
    ball.SetVelocity({0, 0, 1});
    w.Frame();
    ball.gameObject().SetActive(false);
    // An inactive body has to answer from what was kept when it left, and it gets the same value
    // back on its return.
    EXPECT_NEAR(ball.velocity().z, 1.0f, 1e-4f) << "what it was doing when it left";
    ball.gameObject().SetActive(true);
    EXPECT_NEAR(ball.velocity().z, 1.0f, 1e-4f);
}

TEST(Rigidbody, FreezingRotationStopsASpinAtOnce) {
    TestWorld w;
    Rigidbody& ball = FloatingBall(w, {0, 0, 0}, 1.0f);
    // In degrees per second, so half a second of it would be a quarter turn.
    ball.SetAngularVelocity({0, 180, 0});
    w.Frame();
    ball.SetFreezeRotation(true);
    const Quaternion before = ball.transform().rotation();
    w.RunFor(0.5f);
    EXPECT_NEAR(glm::length(ball.angularVelocity()), 0.0f, 1e-4f);
    // The dot product of two unit quaternions is 1 for the same orientation; after a quarter turn
    // it would be about 0.71.
    EXPECT_NEAR(glm::dot(before, ball.transform().rotation()), 1.0f, 1e-5f) << "it no longer turns";
}

// A sleeping body whose part is moved by code wakes up: the part may have nothing under it now.
TEST(Rigidbody, MovingAPartOfASleepingBodyWakesIt) {
    TestWorld w;
    MakeBox(w, "floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& bench = MakeBox(w, "bench", {0, 0.25f, 0}, {2, 0.5f, 1});
    Rigidbody& body = bench.AddComponent<Rigidbody>();
    // The leg has the same height and centre as the bench, so both stand on the floor's top at 0.
    MakeBox(w, "leg", {0, 0.25f, 0}, {0.2f, 0.5f, 0.2f}, 0, &bench.transform());
    w.RunFor(3.0f);
    ASSERT_TRUE(body.IsSleeping());
    // Only the child's local position changes; the body's own transform is not touched, so that
    // alone must be enough to wake it.
    bench.transform().Find("leg")->SetLocalPosition({0, 3.0f, 0});
    w.RunFrames(3);  // a physics step or two
    EXPECT_FALSE(body.IsSleeping());
}

// Put somewhere by code after a move was asked for: the body and its transform stay together.
TEST(Rigidbody, SettingPositionAfterAMoveWasAskedForWins) {
    TestWorld w;
    GameObject& piece = MakeBox(w, "road piece", {0, 0, 0}, {2, 0.2f, 2});
    Rigidbody& body = piece.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    w.Frame();
    // For a kinematic body this is a target for the next step, so it is still open when the
    // position is set below.
    body.MovePosition({0, 0, 6});
    Physics::SyncTransforms();
    // Must also drop the open target; otherwise the next step would take the body towards z = 6
    // while its transform says 100.
    body.SetPosition({0, 0, 100});
    w.RunFor(0.2f);
    EXPECT_NEAR(piece.transform().position().z, 100.0f, 1e-4f);
    RaycastHit hit;
    // The transform alone could be right with the collider left elsewhere; the ray asks physics
    // itself.
    EXPECT_TRUE(Physics::Raycast({0, 5, 100}, {0, -1, 0}, hit, 10.0f)) << "the ray finds it where its transform is";
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// A kinematic shelf and a crate resting on it, both bodies: the soldier's part and the one beside it.
struct ShelfAndCrate {
    // Declared first, so the world exists before the boxes are made in it.
    test::TestWorld w;
    // Points to a component that belongs to the world's object, so it must not be used once that
    // object is destroyed.
    Rigidbody* shelf = nullptr;
    Rigidbody* crate = nullptr;
    ShelfAndCrate() {
        shelf = &test::MakeBox(w, "shelf", {0, 0, 0}, {4, 1, 4}).AddComponent<Rigidbody>();
        shelf->SetKinematic(true);
        crate = &test::MakeBox(w, "crate", {0, 1.0f, 0}, Vector3(1)).AddComponent<Rigidbody>();
        crate->gameObject().AddComponent<test::ContactLog>();
    }
    float CrateHeight() const { return crate->transform().position().y; }
};

TEST(RigidbodyIgnore, IgnoredBodiesPassThroughEachOtherAndTouchAgainWhenTurnedBack) {
    ShelfAndCrate s;
    ASSERT_TRUE(test::RunUntilTrue(s.w, 5.0f, [&] { return s.crate->IsSleeping(); }));
    EXPECT_NEAR(s.CrateHeight(), 1.0f, 0.05f);

    // Set while the two already touch: the crate drops through at once.
    s.crate->IgnoreCollision(*s.shelf);
    // The pair was set from the crate and is asked for from the shelf: ignoring holds in both
    // directions.
    EXPECT_TRUE(s.shelf->IsIgnoringCollision(*s.crate));
    // A sleeping body is not moved by gravity, so the crate would stay where it is without this.
    s.crate->WakeUp();
    s.w.RunFor(0.5f);
    // Half a second of fall takes it from 1.0 to about -0.23.
    EXPECT_LT(s.CrateHeight(), -0.2f);

    // Turned back on with the crate below and rising through: the shelf stops it again.
    s.crate->SetPosition({0, -2.0f, 0});
    // Takes away the speed of the fall, which setting the position leaves in place.
    s.crate->SetVelocity({0, 0, 0});
    // Turned off from the other body than the one that turned it on, which must undo it for both.
    s.shelf->IgnoreCollision(*s.crate, false);
    EXPECT_FALSE(s.crate->IsIgnoringCollision(*s.shelf));
    // Placed half a metre above its resting height, the crate drops onto the shelf and must stay
    // there.
    s.crate->SetPosition({0, 1.5f, 0});
    s.w.RunFor(1.0f);
    EXPECT_NEAR(s.CrateHeight(), 1.0f, 0.05f);
}

TEST(RigidbodyIgnore, AnIgnoredPairRaisesNoCollisionEvenWhenSetBeforeEitherJoinsTheWorld) {
    test::TestWorld w;
    GameObject& shelfObject = test::MakeBox(w, "shelf", {0, 0, 0}, {4, 1, 4});
    GameObject& crateObject = test::MakeBox(w, "crate", {0, 2.0f, 0}, Vector3(1));
    // Both objects are inactive before they get their bodies, so the pair is set while neither
    // body is in the world and has to be applied when they join.
    shelfObject.SetActive(false);
    crateObject.SetActive(false);
    Rigidbody& shelf = shelfObject.AddComponent<Rigidbody>();
    shelf.SetKinematic(true);
    Rigidbody& crate = crateObject.AddComponent<Rigidbody>();
    auto& log = crateObject.AddComponent<test::ContactLog>();
    crate.IgnoreCollision(shelf);
    shelfObject.SetActive(true);
    crateObject.SetActive(true);
    w.RunFor(1.0f);
    EXPECT_EQ(log.Count("collision"), 0);
    // The fall from 2.0 lasts a second and ends near -2.9, so the crate did pass the shelf and the
    // empty log is not just a contact that never came about.
    EXPECT_LT(crateObject.transform().position().y, -1.0f);
}

TEST(RigidbodyIgnore, ADestroyedPeerLeavesNoTraceInTheSurvivorsList) {
    ShelfAndCrate s;
    s.crate->IgnoreCollision(*s.shelf);
    // The object is looked up before it is destroyed, since the shelf pointer must not be followed
    // afterwards.
    GameObject& shelfObject = s.shelf->gameObject();
    Destroy(shelfObject);
    // Runs a frame so that the destruction is carried out before the new body is made.
    s.w.Frame();
    // A new body, maybe where the old one was in memory, is not ignored by the crate.
    Rigidbody& floor = test::MakeBox(s.w, "floor", {0, 0, 0}, {4, 1, 4}).AddComponent<Rigidbody>();
    floor.SetKinematic(true);
    EXPECT_FALSE(s.crate->IsIgnoringCollision(floor));
    s.crate->SetPosition({0, 1.5f, 0});
    s.w.RunFor(1.0f);
    // Resting at 1.0 shows that the crate really collides with the new body, beyond what the list
    // says.
    EXPECT_NEAR(s.CrateHeight(), 1.0f, 0.05f);
}

}  // namespace
}  // namespace rb
