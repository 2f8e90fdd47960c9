/*
 * Checks the segments Physics::DebugLines returns for box and sphere colliders by their geometry
 * and colour, so the order of the segments and of their two ends does not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace rb {
namespace {

using test::MakeBox;
using test::MakeSphere;
using test::TestWorld;

TEST(DebugLines, ABoxIsOutlinedByItsTwelveEdges) {
    TestWorld w;
    GameObject& box = MakeBox(w, "box", {1, 2, 3}, {2, 4, 6});
    box.transform().SetRotation(math::Euler(0, 90, 0));
    // The box was turned after its collider was added, so the new rotation must reach physics
    // before the lines are read.
    Physics::SyncTransforms();
    const auto lines = Physics::DebugLines();
    ASSERT_EQ(lines.size(), 12u);
    // Turned a quarter about y, its 2 x 6 footprint lies 6 along x and 2 along z.
    std::set<std::tuple<int, int, int>> corners;
    for (const DebugLine& l : lines) {
        const float length = glm::length(l.to - l.from);
        EXPECT_TRUE(std::abs(length - 2) < 1e-4f || std::abs(length - 4) < 1e-4f || std::abs(length - 6) < 1e-4f)
            << "edge of length " << length;
        for (const Vector3& p : {l.from, l.to}) {
            const Vector3 d = p - Vector3(1, 2, 3);
            EXPECT_NEAR(std::abs(d.x), 3.0f, 1e-4f);
            EXPECT_NEAR(std::abs(d.y), 2.0f, 1e-4f);
            EXPECT_NEAR(std::abs(d.z), 1.0f, 1e-4f);
            // Keyed by the signs of its offset from the centre, a corner shared by three edges
            // counts once: 24 segment ends must give 8 keys.
            corners.insert({d.x > 0, d.y > 0, d.z > 0});
        }
    }
    EXPECT_EQ(corners.size(), 8u);
}

TEST(DebugLines, RoundSolidsStayOnTheirSurfaceAndTriggersShowInTheirOwnColour) {
    TestWorld w;
    MakeSphere(w, "ball", {0, 0, 0}, 2.0f);
    GameObject& zone = MakeBox(w, "zone", {10, 0, 0}, Vector3(1));
    zone.GetComponent<Collider>()->SetTrigger(true);
    const auto lines = Physics::DebugLines();
    ASSERT_FALSE(lines.empty());
    std::set<std::tuple<float, float, float>> colors;
    for (const DebugLine& l : lines) {
        colors.insert({l.color.r, l.color.g, l.color.b});
        // The ball spans x from -2 to 2 and the zone from 9.5 to 10.5, so 5 separates them. The
        // colour is stored before the skip, or the zone's would be missed.
        if (l.from.x > 5.0f) continue;  // the zone's edges
        EXPECT_NEAR(glm::length(l.from), 2.0f, 1e-4f);
        EXPECT_NEAR(glm::length(l.to), 2.0f, 1e-4f);
    }
    EXPECT_EQ(colors.size(), 2u);
}

}  // namespace
}  // namespace rb
