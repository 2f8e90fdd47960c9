// A level's frames allocate nothing for its kills once it has seen the first ones: the streak
// window waits on a cached wait in a recycled sequence, and closing it is a plain reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Haptics.h"
#include "tests/game/combat/KillRecorderFixture.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

struct KillRecorderFrameAllocations : test::KillRecorderTest {
    SilentHaptics silent;
    Haptics::Scope useSilent{silent};
};

TEST_F(KillRecorderFrameAllocations, FramesWithStreaksAndTheirWindowsAllocateNothing) {
    world.Frame();
    payments.reserve(32);
    // Every reward and banner once, a window run out, and the dead removed.
    for (int kill = 1; kill <= 5; ++kill) {
        Kill(Soldier(kill), BulletType::Headshot);
        world.RunFor(0.2f);
    }
    world.RunFor(Enemy::kDestroyDelay);
    const int moneyBefore = Money();

    // Five kills 0.2 s apart between the measured frames, then the window and the banner run out.
    std::vector<std::string> allocating;
    int kill = 6;
    for (int frame = 0; frame < 180; ++frame) {
        if (frame % 12 == 0 && kill <= 10) Kill(Soldier(kill++), BulletType::Rifle);
        const uint64_t n = test::AllocationsDuring([&] { world.Frame(); });
        if (n > 0) allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(n));
    }
    EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
    EXPECT_EQ(Money() - moneyBefore, 25 + 45 + 85) << "the measured frames had a streak in them";
    EXPECT_EQ(Shown(), "") << "the measured frames saw the last banner out";
}

}  // namespace
}  // namespace rb
