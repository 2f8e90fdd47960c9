/*
 * Checks how a trail lays points behind a moving object, ages them, and gives them up when
 * stopped, cleared or full. The tests shift the object and run one frame per shift, then read
 * either the stored points or the ribbon sampled from them. Point counts depend on the step per
 * frame against the minimum vertex distance, and fading depends on the time run against the
 * trail's time.
 */
#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// The tests' numbers rest on these settings: steps of 0.2 or more lay a point each frame, and a
// run of 1.1 s outlasts a point's life.
TrailRenderer& Trail(TestWorld& w) {
    TrailRenderer& t = w.Create("Bullet").AddComponent<TrailRenderer>();
    t.SetTime(1.0f);
    t.SetMinVertexDistance(0.1f);
    return t;
}

// Moves the trail's object `step` along +X each frame for `frames` frames.
void Move(TestWorld& w, TrailRenderer& t, float step, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The object moves before the frame runs, so that frame already sees the new position.
        t.transform().Translate({step, 0, 0}, true);
        w.Frame();
    }
}

TEST(TrailRenderer, LaysAPointEachTimeTheObjectHasMovedFarEnough) {
    TestWorld w;
    TrailRenderer& t = Trail(w);
    w.Frame();
    EXPECT_EQ(t.pointCount(), 1) << "the first point is where it starts";
    Move(w, t, 0.06f, 10);  // 0.6 in all: a point every second frame
    // The starting point plus those laid at 0.12, 0.24, 0.36, 0.48 and 0.60.
    EXPECT_EQ(t.pointCount(), 6);
    for (int i = 1; i < t.pointCount(); ++i)
        EXPECT_GE(t.point(i).position.x - t.point(i - 1).position.x, 0.1f - 1e-5f) << "point " << i;
    Move(w, t, 0.0f, 5);
    EXPECT_EQ(t.pointCount(), 6) << "standing still lays nothing";
}

TEST(TrailRenderer, PointsFadeOverTheirTimeAndThenVanish) {
    TestWorld w;
    TrailRenderer& t = Trail(w);
    // Fading alpha from 1 to 0 makes a point's age readable: about 0.5 s into a life of 1 s it
    // should be near 0.5. The tolerance takes up the extra frame or two.
    t.SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    w.Frame();
    Move(w, t, 0.5f, 1);
    w.RunFor(0.5f);
    std::vector<TrailSample> samples;
    t.SampleRibbon(samples);
    ASSERT_GE(samples.size(), 2u);
    EXPECT_NEAR(samples[0].color.a, 0.5f, 0.05f) << "half-way through its life";
    // Now 1.1 s have passed since the last point was laid, so even the newest is past its time.
    w.RunFor(0.6f);
    EXPECT_EQ(t.pointCount(), 0);
    EXPECT_TRUE(t.isPlaying()) << "still emitting";
}

TEST(TrailRenderer, StopLetsLaidPointsFadeStopAndClearRemovesThem) {
    struct Case {
        StopBehavior behavior;
        bool pointsRemain;
    };
    for (auto [behavior, pointsRemain] :
         {Case{StopBehavior::StopEmitting, true}, Case{StopBehavior::StopEmittingAndClear, false}}) {
        TestWorld w;
        TrailRenderer& t = Trail(w);
        Move(w, t, 0.2f, 5);
        const int laid = t.pointCount();
        t.Stop(true, behavior);
        // These steps are long enough to lay points if the trail were still emitting.
        Move(w, t, 0.2f, 5);
        EXPECT_EQ(t.pointCount() > 0, pointsRemain) << static_cast<int>(behavior);
        EXPECT_LE(t.pointCount(), laid) << "a stopped trail lays no new points";
        w.RunFor(1.1f);
        EXPECT_EQ(t.pointCount(), 0);
        EXPECT_FALSE(t.isPlaying());
    }
}

TEST(TrailRenderer, ClearRemovesThePointsButKeepsEmitting) {
    TestWorld w;
    TrailRenderer& t = Trail(w);
    Move(w, t, 0.2f, 5);
    t.Clear();
    EXPECT_EQ(t.pointCount(), 0);
    Move(w, t, 0.2f, 2);
    // Clear also forgets the last laid position, so the first frame after it lays a point again:
    // two frames, two points.
    EXPECT_EQ(t.pointCount(), 2);
}

TEST(TrailRenderer, MarksInACustomSpaceRideTheGroundThatCarriesThem) {
    TestWorld w;
    GameObject& road = w.Create("Road Piece");
    TrailRenderer& t = Trail(w);
    t.SetCustomSimulationSpace(&road.transform());
    Move(w, t, 0.2f, 5);
    std::vector<TrailSample> before;
    t.SampleRibbon(before);
    // No frame runs between the two samplings, so the shift must come from the road's transform
    // being applied when the ribbon is sampled.
    road.transform().SetPosition({0, 0, -7});
    std::vector<TrailSample> after;
    t.SampleRibbon(after);
    ASSERT_GE(before.size(), 2u);
    EXPECT_NEAR(after[0].position.z - before[0].position.z, -7.0f, 1e-4f);
    t.SetCustomSimulationSpace(nullptr);
    EXPECT_EQ(t.simulationSpace(), SimulationSpace::World);
    std::vector<TrailSample> world;
    t.SampleRibbon(world);
    EXPECT_NEAR(world[0].position.z, -7.0f, 1e-4f) << "points keep their place when the space changes";
}

TEST(TrailRenderer, AFullRingGivesUpItsOldestPoint) {
    TestWorld w;
    TrailRenderer& t = Trail(w);
    t.SetMaxPoints(4);
    // A long time keeps age out of it, so points can go only because the ring is full. Of those
    // laid at 1 to 10, the last four stay: index 0 is the oldest at 7, index 3 the newest at 10.
    t.SetTime(100.0f);
    Move(w, t, 1.0f, 10);
    EXPECT_EQ(t.pointCount(), 4);
    EXPECT_NEAR(t.point(3).position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(t.point(0).position.x, 7.0f, 1e-4f);
}

}  // namespace
}  // namespace rb
