// A car's soldiers in a steady fight allocate nothing per frame: the pause, shots started every
// ready frame, the flinch, facing the player, and their rifle's tracers from the level's pool.
#include <gtest/gtest.h>

#include "engine/services/Haptics.h"
#include "game/enemies/states/FireAtPlayerState.h"
#include "tests/game/enemies/SoldierFixture.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

struct SoldierFrameAllocations : test::SoldierTest {
    SilentHaptics silent;
    Haptics::Scope useSilent{silent};
};

TEST_F(SoldierFrameAllocations, ASteadyFightAllocatesNothingPerFrame) {
    Enemy* soldiers[] = {&Soldier({-1, 0, 0}, 0.5f), &Soldier({1, 0, 0}, 0.5f)};
    for (Enemy* soldier : soldiers) Send(*soldier);
    // Every pooled tracer out once, the shot's wait cached, every state entered once.
    run.world.RunFor(3.0f);
    soldiers[1]->TakeDamage(1, BulletType::Rifle);
    run.world.RunFor(1.0f);
    const int hitPointsBefore = player->CurrentHitPoints();
    const uint64_t allocations = test::AllocationsDuring([&] {
        for (int frame = 0; frame < 120; ++frame) {
            if (frame % 30 == 0) soldiers[frame / 30 % 2]->TakeDamage(1, BulletType::Rifle);
            run.world.RunFrames(1);
        }
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_LT(player->CurrentHitPoints(), hitPointsBefore) << "the measured frames had shots in them";
    EXPECT_GT(player->CurrentHitPoints(), 0);
}

}  // namespace
}  // namespace rb
