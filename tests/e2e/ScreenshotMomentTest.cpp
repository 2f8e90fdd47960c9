// A screenshot taken at a moment of the game rather than after a count of frames: the autoplayer
// wins level 1 undrawn, and the picture is of the victory window as it stays, settled and ready
// for the tap (the continue button white, not the pale tint it wears while it still pops in).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/Picture.h"

namespace rb::test {
namespace {

bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool CaptionYellow(int r, int g, int b) { return r > 220 && g > 170 && g < 230 && b < 120; }

TEST(ScreenshotMoment, TheVictoryShotShowsTheSettledWindow) {
    if (SanitizedBuild()) GTEST_SKIP() << "a whole level played: the optimised build takes the shot";
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "rb-e2e-victory.png";
    std::filesystem::remove(shot);
    GameRun run("--autoplay --seed 1 --screenshot-when victory --frames 0 --screenshot " + shot.string());
    ASSERT_EQ(run.exitCode, 0) << run.Diagnostics();
    ASSERT_EQ(run.LevelLines().size(), 0u) << "the bot tapped continue before the picture was taken";
    const Picture picture(shot);
    ASSERT_TRUE(picture.pixels) << "no picture at " << shot;
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // "COMPLETED" under the level's caption, and the continue button at the bottom, fully white.
    EXPECT_GT(picture.Count(0.40f, 0.14f, 0.60f, 0.21f, CaptionYellow), 500) << "no caption";
    EXPECT_GT(picture.Count(0.41f, 0.83f, 0.59f, 0.91f, White), 8000) << "no settled continue button";
    if (!::testing::Test::HasFailure()) std::filesystem::remove(shot);
}

}  // namespace
}  // namespace rb::test
