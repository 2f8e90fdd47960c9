// Pausing over the core game's weapon shop, which holds the game's time at 0 while it is open: the pause
// must give back exactly that 0, and the shop's close must then give the game its time again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/loop/Time.h"
#include "game/economy/WeaponShopUI.h"
#include "game/feel/PauseController.h"
#include "tests/game/feel/FeelWorld.h"
#include "tests/support/HandsRig.h"

namespace rb {
namespace {

class PauseOverTheShop : public test::HandsTest {};

TEST_F(PauseOverTheShop, ResumingOverTheOpenWeaponShopLeavesTheGameStoppedUntilTheShopCloses) {
    Build();
    // The feel layer comes from the game's own content; the rig is live already.
    run.library.SetFolder(std::filesystem::path(RB_SOURCE_DIR) / "content");
    test::PlaceFeelLayer(run.world);
    run.world.Frame();
    PauseController& pause = *PauseController::Current();

    run.Tap(rig.shop->enableShopButton());
    ASSERT_EQ(Time::TimeScale(), 0.0f) << "the open shop stops the game";
    pause.Pause();
    run.world.RunFrames(10);
    pause.Resume();
    run.world.RunFrames(3);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the shop is still open: the game stays stopped";

    run.Tap(rig.shop->closeShopButton());
    run.world.RunFrames(3);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the shop closed: the game runs";

    // Paused with the shop closed, resumed: the game runs on as before.
    pause.Pause();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    pause.Resume();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace rb
