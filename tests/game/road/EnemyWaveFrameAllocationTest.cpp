// Steady frames of a wave under way allocate nothing: cars attacking at their positions, one
// driving to the position a death freed, the woken reserve in the convoy and a wreck burning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/road/states/AttackPlayerState.h"
#include "game/road/states/FollowWaveState.h"
#include "game/road/states/MoveToFightPositionState.h"
#include "tests/game/road/EnemyWaveFixture.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

using EnemyWaveTest = test::EnemyWaveTest;
using test::In;

TEST_F(EnemyWaveTest, ASteadyFrameOfAWaveUnderWayAllocatesNothing) {
    EnemyWave& wave = Wave();
    RoadCar& a = CarOf("A");  // a car sent rides under its position: named before they leave
    RoadCar& b = CarOf("B");
    RoadCar& c = CarOf("C");
    RoadCar& d = CarOf("D");
    world.Frame();
    Activate(wave);
    ASSERT_TRUE(RunUntil([&] { return In<AttackPlayerState>(b); }, 6.0f));
    Kill(a);  // C drives to P1, D wakes in the convoy
    // The first wreck's fades end in one batch, the first time that many tweens die at once: a
    // one-off growth of the tween lists, done before the steady frames are counted.
    world.RunFor(1.5f);
    ASSERT_TRUE(In<MoveToFightPositionState>(c));
    ASSERT_TRUE(In<FollowWaveState>(d));

    std::vector<std::string> allocating;
    for (int i = 0; i < 60; ++i) {
        const uint64_t n = test::AllocationsDuring([&] { world.Frame(); });
        if (n > 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(n));
    }
    EXPECT_TRUE(allocating.empty()) << testing::PrintToString(allocating);
    EXPECT_TRUE(In<AttackPlayerState>(b));
    EXPECT_EQ(wave.CarsCount(), 3);
}

}  // namespace
}  // namespace rb
