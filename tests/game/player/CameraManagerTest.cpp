/*
 * Checks that the camera manager chooses a view through rig priorities: the rig switched to gets
 * 100, the others stand at 1, and the scene's CameraRigs then returns the highest as best. The
 * fixture wires three rigs into the manager's fields, and the switches are made both by direct
 * calls and by name through clip event dispatch.
 */
#include "game/player/CameraManager.h"

#include <gtest/gtest.h>

#include "engine/render/AnimationEvents.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CameraRigs.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

struct CameraManagerTest : ::testing::Test {
    test::TestWorld world;
    CameraRig& mission = world.Create("Mission").AddComponent<CameraRig>();
    CameraRig& selectWeapon = world.Create("SelectWeapon").AddComponent<CameraRig>();
    CameraRig& victory = world.Create("Victory").AddComponent<CameraRig>();
    CameraManager& cameras = world.Create("Cameras").AddComponent<CameraManager>();

    void SetUp() override {
        test::SetRef(cameras, "_missionCamera", mission);
        test::SetRef(cameras, "_selectWeaponCamera", selectWeapon);
        test::SetRef(cameras, "_victoryCamera", victory);
    }
};

TEST_F(CameraManagerTest, EachSwitchRaisesItsRigAboveTheOthers) {
    struct Case {
        const char* name;
        bool mission;  // which switch: the mission's, else the weapon choice's
        int missionPriority, selectWeaponPriority, victoryPriority;
        const char* best;
    };
    // The third row returns to the first choice, which works only if each switch also lowers the
    // previous rig; otherwise two rigs would tie at 100.
    const Case cases[] = {
        {"select weapon", false, 1, 100, 1, "SelectWeapon"},
        {"mission", true, 100, 1, 1, "Mission"},
        {"select weapon again", false, 1, 100, 1, "SelectWeapon"},
    };
    for (const Case& c : cases) {
        if (c.mission) cameras.EnableMissionCamera();
        else cameras.EnableSelectWeaponCamera();
        EXPECT_EQ(mission.priority(), c.missionPriority) << c.name;
        EXPECT_EQ(selectWeapon.priority(), c.selectWeaponPriority) << c.name;
        EXPECT_EQ(victory.priority(), c.victoryPriority) << c.name;
        // No frame runs between the switch and this query, so the new priorities have to count at
        // once.
        CameraRig* best = world.scene.System<CameraRigs>().Best();
        ASSERT_NE(best, nullptr) << c.name;
        EXPECT_EQ(best->gameObject().name(), c.best) << c.name;
    }
}

TEST_F(CameraManagerTest, LevelContentCanSwitchByNameFromAClipEvent) {
    EXPECT_EQ(AnimationEventMethods::Dispatch(cameras.gameObject(), "EnableSelectWeaponCamera", ""), 1);
    EXPECT_EQ(selectWeapon.priority(), 100);
    EXPECT_EQ(AnimationEventMethods::Dispatch(cameras.gameObject(), "EnableMissionCamera", ""), 1);
    EXPECT_EQ(mission.priority(), 100);
    // The second event must lower the rig raised by the first, just as a direct call does.
    EXPECT_EQ(selectWeapon.priority(), 1);
}

}  // namespace
}  // namespace rb
