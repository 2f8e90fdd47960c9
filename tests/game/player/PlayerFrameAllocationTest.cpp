// The player's behaviour allocates nothing per frame once warm: firing at a soldier through clips
// and reloads, lifting the finger to ride idle and putting it down again, with the waves running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/combat/BulletData.h"
#include "game/combat/CharacterData.h"
#include "game/enemies/Enemy.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/LevelRig.h"

namespace rb {
namespace {

class PlayerFrameAllocations : public test::LevelTest {
protected:
    SilentHaptics silent;
    Haptics::Scope useSilent{silent};
};

TEST_F(PlayerFrameAllocations, ARunOfFiringAndRidingAllocatesNothingOnceWarm) {
    ContentErrors errors;
    auto rifle = std::dynamic_pointer_cast<BulletData>(run.library.LoadAsset("run_Rifle", errors));
    ASSERT_TRUE(rifle);
    rifle->InfiniteBullets = true;  // the start weapon as a level has it: it never runs dry
    // A soldier that outlasts the whole run, so that there is always something to fire at.
    auto soldierData = std::dynamic_pointer_cast<CharacterData>(run.library.LoadAsset("run_Soldier", errors));
    ASSERT_TRUE(soldierData);
    soldierData->HitPoints = 1000000;
    // And a player who outlasts the soldiers firing back at him from their cars.
    auto playerData = std::dynamic_pointer_cast<CharacterData>(run.library.LoadAsset("run_PlayerData", errors));
    ASSERT_TRUE(playerData);
    playerData->HitPoints = 1000000;
    Build();
    GameObject& soldier = run.Place("run_fighting_soldier");
    soldier.transform().SetPositionAndRotation(Vector3(0.0f, 0.3f, 8.0f), math::LookRotation({1, 0, 0}));
    Physics::SyncTransforms();
    level->StartGameProcess();
    int frameIndex = 0;
    // Fifty frames of firing, then ten riding idle, over and over.
    auto frame = [&] {
        if (frameIndex++ % 60 < 50)
            FingerDown();
        else
            FingerUp();
    };
    // Thirty seconds: the cars have reached their fight positions and every pool is at its size.
    for (int i = 0; i < 1800; ++i) frame();
    std::vector<std::string> allocating;
    for (int i = 0; i < 600; ++i) {
        const uint64_t n = test::AllocationsDuring(frame);
        if (n > 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(n));
    }
    EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
    EXPECT_TRUE(player->IsAlive());
    EXPECT_LT(player->CurrentHitPoints(), player->MaxHitPoints()) << "the soldiers must have fired too";
    Enemy& target = *soldier.GetComponent<Enemy>();
    EXPECT_TRUE(target.IsAlive());
    EXPECT_LT(target.CurrentHitPoints(), target.MaxHitPoints()) << "the player must have fired at it";
}

}  // namespace
}  // namespace rb
