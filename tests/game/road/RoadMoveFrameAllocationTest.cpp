// Physics steps of the road allocate nothing: recycling before and after the start, the turn
// piece joining, the corner's rides, the road running on along the new heading and the turn piece
// retiring, with cars in the convoy. The engine's pools of tweens and sequences grow to their peak
// with the first level's corner; a later level is measured, as the game scene keeps those pools
// from one level to the next. The one step that begins a level's corner is left out: the skid
// marks of that level's cars are played for the first time there and make their point buffers,
// and the dollies take their first rider into their child lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/road/RoadFixture.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

class RoadAllocationTest : public test::RoadTest {
protected:
    RoadMove& Level(float speed) {
        player.transform().SetPositionAndRotation(Vector3(0.0f), math::Euler(0.0f, -90.0f, 0.0f));
        level.LevelStarted = false;
        return Road({{0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 6.0f}}, [speed](RoadMove& r) { test::SetValue(r, "_moveSpeed", speed); });
    }
    // Runs `count` calls of `frame`, naming those that allocated.
    void Measure(const char* phase, int count, const std::function<void()>& frame) {
        for (int i = 0; i < count; ++i) {
            const uint64_t n = test::AllocationsDuring(frame);
            if (n > 0) allocating.push_back(std::string(phase) + " " + std::to_string(i) + ": " + std::to_string(n));
        }
    }
    std::vector<std::string> allocating;
};

TEST_F(RoadAllocationTest, AStepOfTheRoadAllocatesNothingThroughALevelsCorner) {
    for (int warm = 0; warm < 1; ++warm) {
        RoadMove& first = Level(300.0f);
        level.LevelStarted = true;
        world.RunFor(20.0f);
        ASSERT_TRUE(first.hasTurn() && !Turn().gameObject().activeSelf()) << "the level's corner is over";
        world.scene.DestroyImmediate(AttackPoints().gameObject());  // handed to the level by the ride
        RemoveRoad();
    }

    RoadMove& road = Level(300.0f);
    world.RunFrames(30);  // the cars have settled into the convoy
    Measure("before the start, step", 200, [this] { Step(); });
    level.LevelStarted = true;
    for (int step = 0; step < 20000; ++step) {
        const uint64_t n = test::AllocationsDuring([this] { Step(); });
        if (road.moveSpeed() == 0.0f) break;  // this step began the corner
        if (n > 0) allocating.push_back("counting, step " + std::to_string(step) + ": " + std::to_string(n));
    }
    ASSERT_EQ(road.moveSpeed(), 0.0f) << "the corner came";
    // The rides, the road running on, the skid marks stopping and the turn piece retiring.
    Measure("corner, frame", 480, [this] { world.Frame(); });
    EXPECT_FALSE(Turn().gameObject().activeSelf()) << "the corner is over";
    Measure("turned, step", 200, [this] { Step(); });
    EXPECT_TRUE(allocating.empty()) << testing::PrintToString(allocating);
}

}  // namespace
}  // namespace rb
