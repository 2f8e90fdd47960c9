// The boot scene hands over to the game scene.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "game/core/Loader.h"
#include "game/core/MainController.h"
#include "game/core/VibrationHandler.h"
#include "tests/support/RunWorld.h"

namespace rb {
namespace {

TEST(Loader, TheBootSceneLoadsBuildIndexOneInItsPlace) {
    test::RunWorld run;
    VibrationHandler::Instance();
    SceneManager& scenes = run.world.scene.System<SceneManager>();
    // The test loads scene 0 alone; scene 1 has to arrive through what the boot scene itself does
    // while frames run.
    ASSERT_TRUE(scenes.LoadScene(0).ok());
    ASSERT_NE(run.world.scene.FindObjectOfType<Loader>(), nullptr);
    const LoadedScene* game = nullptr;
    // The switch takes a number of frames that the test does not fix, so it polls for build index
    // 1 after each frame. The cap of 60 turns a load that never finishes into a failed assertion
    // instead of an endless loop.
    for (int frame = 0; frame < 60 && !game; ++frame) {
        run.world.Frame();
        game = scenes.FindLoaded(scenes.buildList().at(1));
    }
    ASSERT_NE(game, nullptr) << "the game scene never loaded";
    EXPECT_EQ(game->buildIndex, 1);
    EXPECT_EQ(scenes.FindLoaded(scenes.buildList().at(0)), nullptr) << "the boot scene was replaced";
    EXPECT_EQ(run.world.scene.FindObjectOfType<Loader>(true), nullptr);
    EXPECT_NE(run.world.scene.FindObjectOfType<MainController>(), nullptr) << "the host is there";
}

}  // namespace
}  // namespace rb
