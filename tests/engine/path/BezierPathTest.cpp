/*
 * Checks BezierPath against shapes whose geometry is known: a straight line of length 10 and a
 * quarter circle of radius 10. Paths are built from cubic control points, where neighbouring
 * segments share an anchor, and are then queried by distance, by fraction of the length, or for
 * the closest point. Answers are in world space and rest on an evenly spaced polyline that is
 * rebuilt when the points change. Tolerances leave room for that sampling and for a cubic being
 * only nearly a circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/path/BezierPath.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// The usual handle length that makes a cubic hug a quarter circle.
constexpr float kCircleHandle = 0.5522847498f;
// Gives the quarter circle a length of 10 * pi / 2, about 15.708.
constexpr float kRadius = 10.0f;

// Returns a result instead of asserting, so callers can append which case failed. The comparison
// includes equality, so a tolerance of 0 asks for an exact match.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
    if (math::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

class BezierPaths : public ::testing::Test {
protected:
    test::TestWorld world;

    BezierPath& Make(std::vector<Vector3> points, std::vector<Vector3> normals = {}) {
        // The object's name matters: the test for bad control points looks for 'path' in the log
        // messages.
        auto& path = world.Create("path").AddComponent<BezierPath>();
        path.SetPoints(std::move(points), std::move(normals));
        return path;
    }
    // Ten metres straight along +Z, handles on the line.
    BezierPath& Straight() { return Make({{0, 0, 0}, {0, 0, 3}, {0, 0, 7}, {0, 0, 10}}); }
    // A quarter circle about (R, 0, 0): from the origin heading +Z round to (R, 0, R) heading +X.
    BezierPath& QuarterCircle() {
        // About 5.52. Each handle lies on the tangent at its end, so the curve leaves along +Z and
        // arrives along +X.
        const float h = kCircleHandle * kRadius;
        return Make({{0, 0, 0}, {0, 0, h}, {kRadius - h, 0, kRadius}, {kRadius, 0, kRadius}});
    }
    // The circle's point `angle` degrees round from the start.
    static Vector3 OnCircle(float angle) {
        const float a = angle * math::kDeg2Rad;
        // Angle 0 gives (10 - 10, 0, 0), the start, and angle 90 gives (10, 0, 10), the end.
        return Vector3(kRadius, 0, 0) + kRadius * Vector3(-std::cos(a), 0, std::sin(a));
    }
};

TEST_F(BezierPaths, AStraightPathIsAsLongAsItIsAndWalksAlongItsLine) {
    BezierPath& path = Straight();
    EXPECT_NEAR(path.length(), 10.0f, 1e-4f);
    // 10.0 is the full length and must give the end point, not wrap round to the start.
    for (float d : {0.0f, 2.5f, 5.0f, 9.99f, 10.0f}) {
        EXPECT_TRUE(Near(path.GetPointAtDistance(d), {0, 0, d}, 1e-4f)) << "distance " << d;
        EXPECT_NEAR(math::Angle(path.GetRotationAtDistance(d), math::Identity()), 0.0f, 0.01f) << "faces +Z at " << d;
    }
    EXPECT_TRUE(Near(path.GetPointAtFraction(0.25f), {0, 0, 2.5f}, 1e-4f));
}

TEST_F(BezierPaths, AQuarterCircleHasAQuarterOfItsCircumferenceAndStaysOnIt) {
    BezierPath& path = QuarterCircle();
    EXPECT_NEAR(path.length(), kRadius * math::kPi / 2.0f, 0.005f);
    for (float fraction : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
        const Vector3 p = path.GetPointAtFraction(fraction);
        EXPECT_NEAR(math::Distance(p, {kRadius, 0, 0}), kRadius, 0.005f) << "fraction " << fraction;
        // Equal shares of the length are equal angles on a circle, so fraction 0.2 must lie 18
        // degrees round. Using 0.2 as the raw curve parameter would land near 18.4 degrees, about
        // 0.07 away and outside the tolerance.
        EXPECT_TRUE(Near(p, OnCircle(90.0f * fraction), 0.01f)) << "fraction " << fraction;
    }
}

TEST_F(BezierPaths, RotationFacesAlongTheTangentWithThePathsUp) {
    BezierPath& path = QuarterCircle();
    for (float angle : {0.0f, 30.0f, 45.0f, 80.0f, 90.0f}) {
        const Quaternion r = path.GetRotationAtFraction(angle / 90.0f);
        const float a = angle * math::kDeg2Rad;
        // The derivative of OnCircle's position by angle, scaled to unit length: +Z at 0 degrees
        // and +X at 90.
        const Vector3 tangent(std::sin(a), 0, std::cos(a));
        EXPECT_TRUE(Near(r * math::kForward, tangent, 0.01f)) << angle << " degrees round";
        EXPECT_TRUE(Near(r * math::kUp, math::kUp, 1e-3f)) << angle << " degrees round";
        EXPECT_TRUE(Near(path.GetDirectionAtFraction(angle / 90.0f), tangent, 0.01f)) << angle << " degrees round";
    }
}

// Four control points hold two anchors, the first and the last, so two normals are given. Between
// them the up direction turns gradually, while forward must stay on the tangent.
TEST_F(BezierPaths, PerAnchorNormalsTiltTheRotationsUp) {
    // Straight along +Z, banked from +Y at the start to +X at the end.
    BezierPath& path = Make({{0, 0, 0}, {0, 0, 3}, {0, 0, 7}, {0, 0, 10}}, {{0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(Near(path.GetRotationAtDistance(0.0f) * math::kUp, {0, 1, 0}, 1e-3f));
    EXPECT_TRUE(Near(path.GetRotationAtDistance(10.0f) * math::kUp, {1, 0, 0}, 1e-3f));
    const Vector3 halfway = path.GetNormalAtDistance(5.0f);
    // Equal x and y mean the normal has turned 45 degrees, half of the way from +Y to +X.
    EXPECT_NEAR(halfway.x, halfway.y, 0.02f) << "half way between the two";
    EXPECT_TRUE(Near(path.GetRotationAtDistance(5.0f) * math::kForward, {0, 0, 1}, 1e-3f)) << "still faces along";
}

TEST_F(BezierPaths, TheClosestPointOfAPositionOffThePathIsWhereItsPerpendicularMeetsIt) {
    BezierPath& path = QuarterCircle();
    const float length = path.length();
    struct Case {
        const char* where;
        Vector3 position;
        Vector3 closest;
        float distance;
    };
    // Off the path square to its direction of travel: sideways out of or into the bend, and up.
    auto off = [&](float distance, float right, float up) {
        // In the path's own frame the circle's centre lies to the right, so a negative right
        // offset leaves the bend and a positive one enters it. The inward offset of 6 stays short
        // of the centre at 10, where all points of the arc would be equally near.
        const Quaternion r = path.GetRotationAtDistance(distance);
        return path.GetPointAtDistance(distance) + r * Vector3(right, up, 0.0f);
    };
    auto at = [&](float distance) { return path.GetPointAtDistance(distance); };
    // The first three positions are built from a known distance, which must be found again. The
    // last two lie beyond the ends, where the closest point stops at the end itself and does not
    // wrap.
    const Case cases[] = {
        {"outside the bend", off(5.0f, -6.0f, 0.0f), at(5.0f), 5.0f},
        {"inside the bend", off(10.5f, 6.0f, 0.0f), at(10.5f), 10.5f},
        {"above and outside", off(2.0f, -3.0f, 4.0f), at(2.0f), 2.0f},
        {"far out on the symmetry line", Vector3(kRadius, 0, 0) + 30.0f * Vector3(-0.70710678f, 0, 0.70710678f),
         OnCircle(45.0f), length / 2.0f},
        {"before the start", {-5, 0, -5}, {0, 0, 0}, 0.0f},
        {"past the end", {20, 0, 12}, {kRadius, 0, kRadius}, length},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(path.GetClosestPoint(c.position), c.closest, 2e-3f)) << c.where;
        EXPECT_NEAR(path.GetClosestDistance(c.position), c.distance, 2e-3f) << c.where;
    }
}

TEST_F(BezierPaths, DistancesWrapPastTheEndsWhileFractionsStopAtThem) {
    BezierPath& path = QuarterCircle();
    const float length = path.length();
    struct Case {
        float distance;
        float sameAs;
    };
    // Going past the end by 2 lands 2 from the start, -2 lands 2 before the end, and two full
    // lengths plus 1 land at 1. Exactly one length stays at the end.
    for (const Case c : {Case{length + 2.0f, 2.0f}, Case{-2.0f, length - 2.0f}, Case{2.0f * length + 1.0f, 1.0f},
                         Case{length, length}}) {
        EXPECT_TRUE(Near(path.GetPointAtDistance(c.distance), path.GetPointAtDistance(c.sameAs), 1e-3f))
            << "distance " << c.distance;
    }
    // Fractions stop at the ends by default. The optional PathEnd argument overrides either
    // default, as the last two checks show.
    EXPECT_TRUE(Near(path.GetPointAtFraction(1.5f), {kRadius, 0, kRadius}, 1e-4f));
    EXPECT_TRUE(Near(path.GetPointAtFraction(-0.5f), {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(path.GetPointAtDistance(length + 2.0f, PathEnd::Stop), {kRadius, 0, kRadius}, 1e-4f))
        << "asked to stop";
    EXPECT_TRUE(Near(path.GetPointAtFraction(1.25f, PathEnd::Loop), path.GetPointAtFraction(0.25f), 1e-3f))
        << "asked to loop";
}

TEST_F(BezierPaths, QueriesFollowThePathsTransform) {
    BezierPath& path = Straight();
    Transform& t = path.transform();
    t.SetPosition({5, 1, 0});
    t.SetRotation(math::Euler(0, 90, 0));  // +Z now points along world +X
    // Local (0, 0, 4) turns into (4, 0, 0) and is then moved by (5, 1, 0) to (9, 1, 0).
    EXPECT_TRUE(Near(path.GetPointAtDistance(4.0f), {9, 1, 0}, 1e-4f));
    EXPECT_TRUE(Near(path.GetRotationAtDistance(4.0f) * math::kForward, {1, 0, 0}, 1e-4f));
    // The path now runs along world X at y 1 and z 0, so the point drops straight onto (8, 1, 0),
    // which is 8 - 5 = 3 from the start.
    EXPECT_TRUE(Near(path.GetClosestPoint({8, 5, 3}), {8, 1, 0}, 1e-4f));
    EXPECT_NEAR(path.GetClosestDistance({8, 5, 3}), 3.0f, 1e-4f);
}

TEST_F(BezierPaths, TheCacheIsEvenlySpacedAndFollowsChangedPoints) {
    BezierPath& path = QuarterCircle();
    path.SetSpacing(0.5f);
    const std::vector<float>& distances = path.polyline().distances();
    // A length of about 15.7 at a spacing of 0.5 makes some 31 intervals.
    ASSERT_GT(distances.size(), 30u);
    // Stops before the last interval, which may differ because the length is not a whole multiple
    // of the spacing.
    for (size_t i = 1; i + 1 < distances.size(); ++i)
        EXPECT_NEAR(distances[i] - distances[i - 1], 0.5f, 0.01f) << "interval " << i;
    // Seven points make two segments: four for the first and three more for the second, which
    // starts at the shared anchor (0, 0, 3). The new length must show without any explicit
    // rebuild.
    path.SetPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}});
    EXPECT_EQ(path.segmentCount(), 2);
    EXPECT_NEAR(path.length(), 6.0f, 1e-4f);
}

TEST_F(BezierPaths, BadControlPointsAreReportedAndTheUsablePartIsUsed) {
    LogCapture log;
    // Four points make a segment and the fifth is left over, so it is ignored and the length is 3,
    // not 9. One normal for two anchors is reported as well. The log capture is opened first so
    // that it hears messages from both SetPoints and later queries.
    BezierPath& path = Make({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 9}}, {{0, 1, 0}});
    EXPECT_NEAR(path.length(), 3.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("BezierPath on 'path': _points"));
    EXPECT_TRUE(log.Contains("BezierPath on 'path': _normals"));
    // Without points there is no curve; queries fall back to the origin of the untransformed path,
    // and the length is 0.
    BezierPath& empty = Make({});
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_TRUE(Near(empty.GetPointAtDistance(3.0f), {0, 0, 0}, 0.0f));
    EXPECT_TRUE(Near(empty.GetClosestPoint({1, 2, 3}), {0, 0, 0}, 0.0f));
}

TEST_F(BezierPaths, ContentCreatesItByNameAndCopiesKeepItsPoints) {
    ASSERT_NE(ComponentRegistry::Instance().Find("BezierPath"), nullptr);
    BezierPath& path = QuarterCircle();
    // The copy must carry its own control points and work out the same length from them.
    BezierPath& copy = world.scene.Instantiate(path);
    EXPECT_NE(&copy, &path);
    EXPECT_EQ(copy.points(), path.points());
    EXPECT_NEAR(copy.length(), path.length(), 1e-6f);
}

}  // namespace
}  // namespace rb
