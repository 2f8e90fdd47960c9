/*
 * Checks the lists of offsets that shakes and punches are built from, one Vector3 per segment,
 * without running any tween. Both builders fill a caller's vector, take their length from
 * SegmentCount and end on a zero offset. Shakes draw from the shared Random state, so tests that
 * depend on particular directions seed it first, while punches are compared with fixed numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/tween/ShakeOffsets.h"

namespace rb::tween {
namespace {

TEST(ShakeOffsets, SegmentsAreVibratoTimesDurationButNeverFewerThanTwo) {
    struct Case {
        int vibrato;
        float duration;
        int segments;
    };
    // The product is cut down to a whole number and then raised to at least two: 7 x 0.99 is 6.93
    // and gives 6, 10 x 0.15 is 1.5 and gives 2, and a vibrato of 0 still gives 2.
    for (const Case c : {Case{10, 1.0f, 10}, Case{10, 0.15f, 2}, Case{0, 5.0f, 2}, Case{30, 0.5f, 15}, Case{7, 0.99f, 6}}) {
        EXPECT_EQ(SegmentCount(c.vibrato, c.duration), c.segments) << c.vibrato << " x " << c.duration;
        std::vector<Vector3> shake, punch;
        BuildShakeOffsets(shake, c.duration, Vector3(1.0f), c.vibrato, 90.0f, true, ShakeRandomness::Full);
        BuildPunchOffsets(punch, c.duration, Vector3(1.0f), c.vibrato, 1.0f);
        EXPECT_EQ(static_cast<int>(shake.size()), c.segments);
        EXPECT_EQ(static_cast<int>(punch.size()), c.segments);
        EXPECT_EQ(shake.back(), Vector3(0.0f)) << "ends on the start";
        EXPECT_EQ(punch.back(), Vector3(0.0f)) << "ends on the start";
    }
}

TEST(ShakeOffsets, EachDirectionTurnsFromTheOppositeOfTheLastByAtMostTheRandomness) {
    for (float randomness : {0.0f, 30.0f, 90.0f, 180.0f}) {
        // Seeding inside the loop gives each randomness the same random sequence, so the limit is
        // the one thing that differs between passes.
        Random::Seed(5);
        std::vector<Vector3> offsets;
        BuildShakeOffsets(offsets, 2.0f, Vector3(3.0f), 20, randomness, false, ShakeRandomness::Full);
        // The last offset is the zero that returns to the start. It has neither full length nor a
        // direction, so the loop stops before it.
        for (size_t i = 1; i + 1 < offsets.size(); ++i) {
            EXPECT_NEAR(glm::length(offsets[i]), 3.0f, 1e-3f) << "no fade: full strength";
            // The angle is measured from the reverse of the previous offset. Randomness 0
            // therefore means swinging straight back and forth, and 180 allows any direction.
            EXPECT_LE(math::Angle(-offsets[i - 1], offsets[i]), randomness + 0.01f)
                << "randomness " << randomness << " segment " << i;
        }
    }
}

TEST(ShakeOffsets, FadingShakesShrinkAndAxesWithoutStrengthStayStill) {
    Random::Seed(9);
    const Vector3 strength(2.0f, 0.0f, 1.0f);
    std::vector<Vector3> offsets;
    BuildShakeOffsets(offsets, 1.0f, strength, 10, 90.0f, true, ShakeRandomness::Full);
    for (size_t i = 0; i < offsets.size(); ++i) {
        // The envelope falls in a straight line from 1 at the first offset to 0 at the last. With
        // ten offsets, i = 3 gives 1 - 3/9, about 0.667, so x may reach about 1.333 of its
        // strength of 2.
        const float envelope = 1.0f - static_cast<float>(i) / static_cast<float>(offsets.size() - 1);
        EXPECT_LE(std::abs(offsets[i].x), strength.x * envelope + 1e-5f) << i;
        EXPECT_LE(std::abs(offsets[i].z), strength.z * envelope + 1e-5f) << i;
        EXPECT_EQ(offsets[i].y, 0.0f) << i;
    }
}

TEST(ShakeOffsets, HarmonicShakesSwingInOnePlane) {
    Random::Seed(21);
    std::vector<Vector3> offsets;
    BuildShakeOffsets(offsets, 1.0f, Vector3(1.0f), 12, 60.0f, false, ShakeRandomness::Harmonic);
    // The first two offsets define the plane. They must not be parallel, or the cross product is
    // zero and can't be normalized; the fixed seed keeps that choice repeatable.
    const Vector3 normal = glm::normalize(glm::cross(offsets[0], offsets[1]));
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        EXPECT_NEAR(glm::dot(glm::normalize(offsets[i]), normal), 0.0f, 1e-4f) << i;
}

TEST(ShakeOffsets, PunchesAlternateAlongTheirVectorWithElasticityOnTheWayBack) {
    struct Case {
        float elasticity;
        std::vector<float> ys;
    };
    // 0.5 s at vibrato 10: five segments, swings shrinking by a quarter each.
    const Case cases[] = {
        {1.0f, {2.0f, -1.5f, 1.0f, -0.5f, 0.0f}},
        {0.5f, {2.0f, -0.75f, 1.0f, -0.25f, 0.0f}},
        {0.0f, {2.0f, 0.0f, 1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> offsets;
        // Even segments go along the vector and odd ones against it, and elasticity scales the odd
        // ones alone. For segment 1 at elasticity 0.5 that is 2 * 0.75 * -0.5 = -0.75; at
        // elasticity 0 the odd segments come back just to the start.
        BuildPunchOffsets(offsets, 0.5f, Vector3(0, 2, 0), 10, c.elasticity);
        // Must be an ASSERT, because the loop below indexes c.ys by the size of offsets.
        ASSERT_EQ(offsets.size(), c.ys.size());
        for (size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NEAR(offsets[i].y, c.ys[i], 1e-6f) << "elasticity " << c.elasticity << " segment " << i;
            EXPECT_EQ(offsets[i].x, 0.0f);
        }
    }
}

TEST(ShakeOffsets, TheSameSeedShakesTheSameWay) {
    std::vector<Vector3> a, b;
    Random::Seed(77);
    BuildShakeOffsets(a, 1.0f, Vector3(1.0f), 10, 90.0f, true, ShakeRandomness::Full);
    // The first build has advanced the random state, so without this second seed the two lists
    // would differ.
    Random::Seed(77);
    BuildShakeOffsets(b, 1.0f, Vector3(1.0f), 10, 90.0f, true, ShakeRandomness::Full);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace rb::tween
