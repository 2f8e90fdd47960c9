// Steady frames of road cars allocate nothing: cars weaving in the convoy, driving a long way to
// their slots, swinging at them, and one swerving to the ditch with its skid marks down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/road/states/AttackPlayerState.h"
#include "game/road/states/CarMoveToDitch.h"
#include "game/road/states/MoveToFightPositionState.h"
#include "tests/game/road/RoadCarFixture.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

using RoadCarTest = test::RoadCarTest;

std::vector<std::string> AllocatingFrames(test::TestWorld& world, int frames) {
    std::vector<std::string> allocating;
    for (int i = 0; i < frames; ++i) {
        const uint64_t n = test::AllocationsDuring([&] { world.Frame(); });
        if (n > 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(n));
    }
    return allocating;
}

TEST_F(RoadCarTest, ASteadyFrameOfCarsInEveryLivingStateAllocatesNothing) {
    GameObject& road = world.Create("Road");
    road.transform().SetPosition({0.0f, -0.5f, 0.0f});
    road.AddComponent<BoxCollider>().SetSize({600.0f, 1.0f, 200.0f});

    std::vector<RoadCar*> convoy, driving, attacking;
    for (int i = 0; i < 4; ++i) convoy.push_back(&Car({-40.0f - 10.0f * static_cast<float>(i), 0.0f, -10.0f}));
    for (int i = 0; i < 2; ++i) driving.push_back(&Car({-250.0f - 10.0f * static_cast<float>(i), 0.0f, 20.0f}));
    for (int i = 0; i < 2; ++i) attacking.push_back(&Car({10.0f * static_cast<float>(i), 0.0f, 6.0f}));
    RoadCar& ditching = Car({-20.0f, 0.0f, 30.0f});
    world.Frame();
    for (int i = 0; i < 2; ++i) {
        driving[static_cast<size_t>(i)]->StartMove(Position({10.0f * static_cast<float>(i), 0.0f, 20.0f}), nullptr, nullptr);
        attacking[static_cast<size_t>(i)]->StartMove(Position({10.0f * static_cast<float>(i), 0.0f, 6.0f}), nullptr, nullptr);
    }
    ditching.StartMove(BarePosition({-20.0f, 0.0f, 30.0f}), nullptr, nullptr);
    world.RunFor(0.5f);
    Wheel(ditching, "FL").TakeDamage(20, BulletType::Rifle);
    world.RunFrames(20);  // the swerve, its skid marks and the attacks are under way
    for (RoadCar* car : attacking) ASSERT_TRUE(test::In<AttackPlayerState>(*car));
    for (RoadCar* car : driving) ASSERT_TRUE(test::In<MoveToFightPositionState>(*car));
    ASSERT_TRUE(test::In<CarMoveToDitch>(ditching));

    const auto allocating = AllocatingFrames(world, 80);  // less than the swerve's 1.9 s
    EXPECT_TRUE(allocating.empty()) << testing::PrintToString(allocating);
    ASSERT_TRUE(test::In<CarMoveToDitch>(ditching));
    for (RoadCar* car : driving) ASSERT_TRUE(test::In<MoveToFightPositionState>(*car));

    world.RunFor(2.0f);  // the ditched car has exploded: the rest go on around its wreck
    const auto burning = AllocatingFrames(world, 90);
    EXPECT_TRUE(burning.empty()) << testing::PrintToString(burning);
    world.RunFor(3.0f);  // its wheel and then the wreck itself are removed
    const auto later = AllocatingFrames(world, 300);
    EXPECT_TRUE(later.empty()) << testing::PrintToString(later);
}

}  // namespace
}  // namespace rb
