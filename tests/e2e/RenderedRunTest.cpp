// The game drawn in a real (hidden) window while the autoplayer fights level 1: the picture must
// show the road, a car and the HUD. Probed by colour in the places they take on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/Picture.h"

namespace rb::test {
namespace {

bool Asphalt(int r, int g, int b) { return r > 45 && r < 120 && std::abs(r - g) < 18 && std::abs(g - b) < 22; }
bool CarRed(int r, int g, int b) { return r > 140 && g < 90 && b < 80; }

TEST(RenderedRun, AFightShowsTheRoadACarAndTheHud) {
    if (SanitizedBuild()) GTEST_SKIP() << "a long run: the optimised build plays it";
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "rb-e2e-fight.png";
    std::filesystem::remove(shot);
    // Taken once a car has reached its fight position (a fixed frame would depend on how fast the
    // thumb gets there), a few drawn frames later.
    GameRun run("--autoplay --seed 1 --screenshot-when fight --frames 3 --screenshot " + shot.string());
    ASSERT_EQ(run.exitCode, 0) << run.Diagnostics();
    const Picture picture(shot);
    ASSERT_TRUE(picture.pixels) << "no picture at " << shot;
    ASSERT_EQ(picture.width, 1280);
    // The road fills the lower middle of the view, to either side of the hands.
    EXPECT_GT(picture.Count(0.05f, 0.80f, 0.35f, 0.86f, Asphalt), 2000) << "no road";
    // The convoy's cars sit on the road near the horizon.
    EXPECT_GT(picture.Count(0.25f, 0.45f, 0.75f, 0.75f, CarRed), 100) << "no car";
    // The hit points bar across the top, and the weapon bar at the bottom.
    EXPECT_GT(picture.Count(0.38f, 0.04f, 0.62f, 0.07f, CarRed), 1000) << "no hit points bar";
    EXPECT_GT(picture.Count(0.38f, 0.86f, 0.49f, 0.97f, [](int r, int g, int b) { return r < 60 && g < 70 && b < 80; }),
              1000)
        << "no weapon bar";
    if (!::testing::Test::HasFailure()) std::filesystem::remove(shot);
}

}  // namespace
}  // namespace rb::test
