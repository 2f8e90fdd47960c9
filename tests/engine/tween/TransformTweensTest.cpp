/*
 * Runs the transform shortcuts in a small test world and checks the pose they leave and, for turns
 * and shakes, the path taken. Each test creates tweens, steps the world frame by frame and then
 * reads the Transform. The default frame is a sixtieth of a second, so 30 frames finish a 0.5 s
 * tween. Rotations are compared by the angle between them, since different Euler angles can
 * describe the same pose.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

class TransformTweens : public ::testing::Test {
protected:
    test::TestWorld world;
    // Has to be declared after world, because members are initialized in order and this one is
    // created in it.
    Transform& t = world.Create("mover").transform();
};

TEST_F(TransformTweens, EulerRotationsTurnTheShortWayOnEachAxis) {
    struct Case {
        Vector3 from, to;
        float turn;  // degrees the short way
    };
    // Each turn is the smaller of the two ways round: 350 to 10 is 20 degrees through 360, not 340
    // back, and 30 to 300 is 90 degrees backwards, not 270 forwards.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, 20.0f},
        {{0, 10, 0}, {0, 350, 0}, 20.0f},
        {{0, 0, 350}, {0, 0, 10}, 20.0f},
        {{0, 200, 0}, {0, 100, 0}, 100.0f},
        {{0, 30, 0}, {0, 300, 0}, 90.0f},
    };
    for (const Case& c : cases) {
        for (bool local : {false, true}) {
            // Each case turns about a single axis, so y + z yields the one angle that matters for
            // the message.
            const std::string name = std::to_string(c.from.y + c.from.z) + " -> " + std::to_string(c.to.y + c.to.z) +
                                     (local ? " local" : " world");
            t.SetEulerAngles(c.from);
            const Quaternion start = t.rotation();
            (local ? tween::RotateLocal(t, c.to, 1.0f) : tween::Rotate(t, c.to, 1.0f)).SetEase(Ease::Linear);
            float widest = 0.0f;
            for (int frame = 0; frame < 60; ++frame) {
                world.Frame();
                // Checking the end pose alone would miss a long turn, as both ways finish in the
                // same place. Tracking the widest angle on every frame exposes it: a 340 degree
                // turn would pass close to 180 on its way.
                widest = std::max(widest, math::Angle(start, t.rotation()));
                // Frame 29 is the thirtieth step, 0.5 s into a linear 1 s tween, so half the turn
                // must be done.
                if (frame == 29) {
                    EXPECT_NEAR(math::Angle(start, t.rotation()), c.turn / 2.0f, 0.05f) << name << " half way";
                }
            }
            EXPECT_LE(widest, c.turn + 0.01f) << name << " never swings the long way";
            EXPECT_NEAR(math::Angle(t.rotation(), math::Euler(c.to)), 0.0f, 0.01f) << name << " ends on target";
        }
    }
}

TEST_F(TransformTweens, RelativeEulerRotationsCanSpinAllTheWayRound) {
    // As an absolute target, 360 would be no turn at all by the short way. SetRelative keeps the
    // full amount, so half the time must give 180 degrees.
    tween::RotateLocal(t, Vector3(0, 360, 0), 1.0f).SetRelative().SetEase(Ease::Linear);
    world.RunFrames(30);
    EXPECT_NEAR(math::Angle(t.rotation(), math::Euler(0, 180, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweens, QuaternionRotationsSlerpToTheirTarget) {
    const Quaternion target = math::Euler(40, 70, 0);
    tween::RotateQuaternion(t, target, 0.5f);
    world.RunFrames(30);
    EXPECT_NEAR(math::Angle(t.rotation(), target), 0.0f, 1e-3f);
}

TEST_F(TransformTweens, MovesAndScalesReachTheirEndsInTheirOwnSpace) {
    Transform& parent = world.Create("parent").transform();
    parent.SetPosition({10, 0, 0});
    // The parent stands at x = 10, so the two spaces give different answers: Move must bring t to
    // world x = 1, whereas MoveLocal must give its child a local x of 1.
    t.SetParent(&parent, false);
    Transform& other = world.Create("other", &parent).transform();
    tween::Move(t, {1, 2, 3}, 0.5f);
    tween::MoveLocal(other, {1, 2, 3}, 0.5f);
    Transform& single = world.Create("single").transform();
    single.SetPosition({5, 5, 5});
    tween::MoveY(single, 9.0f, 0.5f);
    Transform& scaled = world.Create("scaled").transform();
    tween::Scale(scaled, 3.0f, 0.5f);
    Transform& stretched = world.Create("stretched").transform();
    tween::ScaleZ(stretched, 2.0f, 0.5f);
    world.RunFrames(30);
    // The world position is worked out through the parent and may pick up rounding, hence a
    // tolerance here and exact comparison for the values below.
    EXPECT_LT(math::Distance(t.position(), Vector3(1, 2, 3)), 1e-5f) << "world, under a moved parent";
    EXPECT_EQ(other.localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(single.position(), Vector3(5, 9, 5)) << "one axis only";
    EXPECT_EQ(scaled.localScale(), Vector3(3.0f));
    EXPECT_EQ(stretched.localScale(), Vector3(1, 1, 2));
}

TEST_F(TransformTweens, LookAtTurnsToFaceThePointFromWhereItStands) {
    t.SetPosition({2, 0, 2});
    tween::LookAt(t, {12, 0, 12}, 0.5f);
    world.RunFrames(30);
    const Vector3 forward = t.forward();
    // From (2, 0, 2) to (12, 0, 12) is (10, 0, 10), which normalizes to 0.7071 on x and z. The
    // check on up then rules out any roll.
    EXPECT_NEAR(forward.x, 0.70710678f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.70710678f, 1e-4f);
    EXPECT_NEAR(t.up().y, 1.0f, 1e-4f);
}

TEST_F(TransformTweens, ShakesAndPunchesEndExactlyOnTheStartPose) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
    };
    const Case cases[] = {
        {"shake position", [](Transform& x) { return tween::ShakePosition(x, 0.5f, Vector3(1, 2, 0)); }},
        {"shake position harmonic",
         [](Transform& x) { return tween::ShakePosition(x, 0.5f, 1.0f, 20, 60, false, ShakeRandomness::Harmonic); }},
        {"shake rotation", [](Transform& x) { return tween::ShakeRotation(x, 0.7f, Vector3(0, 0, 30)); }},
        {"shake scale", [](Transform& x) { return tween::ShakeScale(x, 0.3f, 0.5f); }},
        {"punch position", [](Transform& x) { return tween::PunchPosition(x, Vector3(0, 1, 0), 0.5f, 10, 0.5f); }},
        {"punch rotation", [](Transform& x) { return tween::PunchRotation(x, Vector3(0, 45, 0), 0.4f); }},
        {"punch scale", [](Transform& x) { return tween::PunchScale(x, Vector3(0.5f), 0.35f, 7, 1.0f); }},
    };
    // Seeded once for the whole table, so the random cases draw from one running sequence;
    // reordering them changes the shakes they get.
    Random::Seed(11);
    for (const Case& c : cases) {
        const Vector3 position(1.0f, 2.0f, 3.0f);
        const Quaternion rotation = math::Euler(10, 20, 30);
        const Vector3 scale(1.0f, 2.0f, 1.0f);
        // The whole pose is reset for each case, and all three parts are compared afterwards, so a
        // position shake that disturbed rotation or scale would fail too.
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(scale);
        Tween shake = c.make(t);
        float moved = 0.0f;
        // The loop runs until the tween ends by itself, which suits the differing durations; a
        // tween that never finished would hang the test here.
        while (shake.IsActive()) {
            world.Frame();
            // Distance, degrees and scale are mixed on purpose: the maximum just has to show that
            // something moved, whichever part the case animates.
            moved = std::max({moved, math::Distance(t.localPosition(), position), math::Angle(t.localRotation(), rotation),
                              math::Distance(t.localScale(), scale)});
        }
        EXPECT_GT(moved, 0.01f) << c.name << " moves on the way";
        // The end pose is compared exactly, so small errors left by adding and removing offsets
        // would show.
        EXPECT_EQ(t.localPosition(), position) << c.name;
        EXPECT_EQ(t.localRotation(), rotation) << c.name;
        EXPECT_EQ(t.localScale(), scale) << c.name;
    }
}

TEST_F(TransformTweens, AShakeStaysWithinItsStrength) {
    Random::Seed(3);
    const Vector3 strength(0.5f, 2.0f, 0.0f);
    tween::ShakePosition(t, 1.0f, strength, 20, 90.0f, false);
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame();
        // The transform starts at its local origin, so its position is itself the shake offset and
        // can be held against the strength directly. Fading is off, which keeps the limit the same
        // for the full second.
        const Vector3 p = t.localPosition();
        ASSERT_LE(std::abs(p.x), strength.x + 1e-4f) << "frame " << frame;
        ASSERT_LE(std::abs(p.y), strength.y + 1e-4f) << "frame " << frame;
        ASSERT_EQ(p.z, 0.0f) << "no strength on z: no movement on z";
    }
}

TEST_F(TransformTweens, KillAllOfATransformStopsItsShortcuts) {
    tween::Move(t, {5, 0, 0}, 1.0f);
    tween::ShakeRotation(t, 1.0f, 10.0f);
    world.RunFrames(5);
    // A shake counts as one tween however many segments it has, so the move and the shake make 2.
    EXPECT_EQ(Tween::KillAll(t), 2);
    EXPECT_EQ(world.scene.System<TweenManager>().activeCount(), 0u);
}

}  // namespace
}  // namespace rb
