/*
 * Pins down the conventions of the math helpers and the ranges of Random. Angles are in degrees,
 * and positive yaw turns forward towards right. Rotations are mostly checked by turning a known
 * axis or by a quaternion dot product, because different Euler angles and opposite quaternion
 * signs can describe the same rotation.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

namespace rb {
namespace {

// Compares each component against eps on its own, not the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, PositiveYawTurnsForwardTowardsRight) {
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);
    ExpectNear(math::AngleAxis(90, math::kUp) * math::kForward, math::kRight);
}

TEST(Math, EulerAxesFollowTheHandedRules) {
    struct Case { Vector3 euler; Vector3 in; Vector3 out; };
    const Case cases[] = {
        {{90, 0, 0}, math::kForward, math::kDown},   // positive pitch tips the nose down
        {{0, 0, 90}, math::kRight, math::kUp},       // positive roll lifts +X to +Y
        {{0, -90, 0}, math::kForward, math::kLeft},
        {{0, 180, 0}, math::kRight, math::kLeft},
    };
    for (const auto& c : cases) {
        // ExpectNear reports failures at its own lines, so the trace is what names the failing
        // angles.
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(math::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Math, EulerAppliesRollThenPitchThenYaw) {
    const Quaternion q = math::Euler(30, 40, 50);
    // In a quaternion product the rightmost factor acts first, so this reads roll 50, pitch 30,
    // then yaw 40.
    const Quaternion composed = math::Euler(0, 40, 0) * math::Euler(30, 0, 0) * math::Euler(0, 0, 50);
    // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
    EXPECT_NEAR(std::abs(glm::dot(q, composed)), 1.0f, 1e-6f);
}

TEST(Math, EulerRoundTripsThroughQuaternion) {
    const Vector3 cases[] = {{10, 20, 30}, {350, 10, 0}, {0, 270, 45}, {80, 100, 200}, {0, 0, 0}};
    for (const auto& e : cases) {
        // The angles may come back in another form, such as a pitch of 350 as -10, so the
        // rotations are compared and not the numbers.
        const Vector3 back = math::ToEuler(math::Euler(e));
        const Quaternion a = math::Euler(e), b = math::Euler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(math::ToEuler(math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
    // Rotating kForward gives a unit vector, so the expected direction must be unit length too.
    const Vector3 dir = math::Normalized({1, 0.5f, 2});
    const Quaternion q = math::LookRotation(dir, math::kUp);
    ExpectNear(q * math::kForward, dir);
    EXPECT_GT((q * math::kUp).y, 0.0f);
    ExpectNear(math::LookRotation(math::kRight) * math::kForward, math::kRight);
    // A zero vector has no direction; the result is the identity, for which a unit quaternion has
    // w = 1.
    const Quaternion id = math::LookRotation({0, 0, 0});
    EXPECT_FLOAT_EQ(id.w, 1.0f);
}

TEST(Math, InterpolationClampsT) {
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    const Quaternion a = math::Identity(), b = math::Euler(0, 90, 0);
    EXPECT_NEAR(std::abs(glm::dot(math::Slerp(a, b, 2.0f), b)), 1.0f, 1e-6f);
    // A plain average of these two would have length cos(22.5 degrees), about 0.92, so Lerp has to
    // normalise its result.
    EXPECT_NEAR(glm::length(math::Lerp(a, b, 0.5f)), 1.0f, 1e-6f);
    EXPECT_NEAR(math::Angle(a, math::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
}

TEST(Math, PointAndDirectionTransforms) {
    const Matrix4 m = math::TRS({1, 2, 3}, math::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
    // (3, 2, 3).
    ExpectNear(math::TransformPoint(m, {0, 0, 1}), {3, 2, 3});
    ExpectNear(math::TransformDirection(math::Euler(0, 90, 0), {0, 0, 1}), {1, 0, 0});
}

TEST(Math, ApproximatelyUsesRelativeAndAbsoluteTolerance) {
    EXPECT_TRUE(math::Approximately(1.0f, 1.0f + FLT_EPSILON));
    // Near zero a relative tolerance shrinks to nothing, so a fixed floor takes over, lying
    // between 5 and 9 epsilons. At 1e7 the relative part allows a difference of 5.
    EXPECT_TRUE(math::Approximately(0.0f, 5 * FLT_EPSILON));
    EXPECT_FALSE(math::Approximately(0.0f, 9 * FLT_EPSILON));
    EXPECT_TRUE(math::Approximately(1e7f, 1e7f + 5.0f));
    EXPECT_FALSE(math::Approximately(1.0f, 1.001f));
}

TEST(Random, RangesKeepTheirEnds) {
    // A fixed seed makes the 10000 draws the same on each run.
    Random::Seed(7);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the top of an integer range is never drawn
        sawLow |= v == 0;
        sawHighMinusOne |= v == 2;
        const float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const Vector2 c = Random::InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // An empty integer range returns its lower end, although the upper end is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_FLOAT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random::Seed(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Value();
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}

}  // namespace
}  // namespace rb
