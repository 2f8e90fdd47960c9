// The autoplayer's thumb holds to a person's skill over the real level 1: for every target it
// takes up it keeps still for the reaction time first, counted from the frame the target came into
// view, and it never drags faster than its pace.
#include <gtest/gtest.h>

#include <cmath>

#include "app/AutoplayAim.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "game/core/Helper.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/VictoryWindow.h"
#include "game/player/PlayerAim.h"
#include "tests/support/GameBoot.h"

namespace rb {
namespace {

using test::RunWorld;

// Boots the game itself and drives it through scripted input, so the aim is measured against
// targets that the real level puts up.
class AutoplayAimInTheGame : public test::GameBootTest {
protected:
    // A fixed seed, set before a scene is loaded, gives the draws from Random the same start in
    // each run of the test.
    AutoplayAimInTheGame() { Random::Seed(3); }

    void StartLevelOne() {
        ASSERT_TRUE(scenes.LoadScene(0).ok()) << "the boot scene did not load";
        ASSERT_TRUE(RunUntil([&] { return StartScreenUp(); }, 10.0f)) << "the start screen never came up";
        run.Tap(*Ui().gameWindow().ActionToPlay());
        ASSERT_TRUE(RunUntil([&] { return Level()->LevelStarted; }, 2.0f)) << "the tap did not start the run";
    }
    bool Ended() const { return Ui().victoryWindow().IsShown() || Ui().losingWindow().IsShown(); }
    double Now() const { return run.world.Now(); }
};

// The loop plays the autoplayer's part by hand: find a target, steer the finger, push the touch,
// then advance one frame. Each pass pushes one input and runs one frame, whichever branch it
// takes.
TEST_F(AutoplayAimInTheGame, EachNewTargetWaitsOutTheReactionAndTheDragKeepsItsPace) {
    StartLevelOne();
    const AutoplaySkill skill;
    AutoplayAim aim(skill);
    const Vector2 screen(Input::ScreenSize());
    const Vector2 home = screen * 0.5f;
    Vector2 finger = home;
    bool down = false;
    const Collider* chased = nullptr;
    double seenAt = 0.0;
    bool moved = false;
    int targetsTakenUp = 0;
    double longestStep = 0.0;
    const double frame = 1.0 / 60.0;

    // A fight that does not end stops here after 120 s on the world's clock and fails the check on
    // Ended() below, instead of looping for ever.
    const double end = Now() + 120.0;
    while (Now() < end && !Ended()) {
        const float seconds = run.world.scene.time().unscaledDeltaTime;
        const Camera* camera = Helper::Camera();
        const PlayerAim& playerAim = RunWorld::Get<PlayerAim>(Level()->gameObject(), "Player");
        AimTarget target;
        if (!camera || !aim.FindTarget(run.world.scene, *camera, playerAim, seconds, target)) {
            // With no target the finger lifts and the chase is forgotten, so even the same
            // collider coming back counts as a new target and has to be waited for again.
            chased = nullptr;
            down = false;
            run.input.Push(ScriptedFrame::Up());
            run.world.Frame();
            continue;
        }
        if (target.collider != chased) {
            chased = target.collider;
            // The wait is timed from the frame in which the collider first differs from the one
            // chased, before any touch is pushed for it.
            seenAt = Now();
            moved = false;
        }
        // A lifted finger first goes down at the middle of the screen, and that takes a frame of
        // its own without steering. The frame still counts towards the reaction time, since seenAt
        // is already set.
        if (!down) {
            finger = home;
            down = true;
            run.input.Push(ScriptedFrame::Down(finger));
            run.world.Frame();
            continue;
        }
        const Vector2 next = aim.Steer(*camera, playerAim, target, finger, seconds);
        // The first point that differs from the finger's place marks the target as taken up. The
        // wait must then be at least the reaction time, less a little for rounding, and at most
        // two frames (about 0.033 s) over it.
        if (next != finger && !moved) {
            moved = true;
            ++targetsTakenUp;
            const double waited = Now() - seenAt;
            EXPECT_GE(waited, skill.reactionSeconds - 1e-4) << "target " << targetsTakenUp << " taken up early";
            EXPECT_LE(waited, skill.reactionSeconds + 2.0 * frame) << "target " << targetsTakenUp << " kept waiting";
        }
        const double step = glm::length(next - finger);
        longestStep = std::max(longestStep, step);
        // The limit grows with the length of the frame: a thumb of 600 pixels a second may move 10
        // pixels in a sixtieth of a second.
        EXPECT_LE(step, skill.dragPixelsPerSecond * seconds + 1e-3) << "a drag faster than the thumb's pace";
        // Within 12 % of an edge the finger lifts instead of following, and the next pass that has
        // a target sets it down in the middle. On a screen 1000 wide that is below 120 or above
        // 880. The flag moved is kept, so a new grip on the same target is not counted or timed
        // again.
        if (next.x < screen.x * 0.12f || next.y < screen.y * 0.12f || next.x > screen.x * 0.88f ||
            next.y > screen.y * 0.88f) {
            down = false;
            run.input.Push(ScriptedFrame::Up());
        } else {
            finger = next;
            run.input.Push(ScriptedFrame::Down(finger));
        }
        run.world.Frame();
    }
    EXPECT_TRUE(Ended()) << "level 1 did not end";
    EXPECT_GE(targetsTakenUp, 5) << "the fight should take up a target per soldier or car part";
    // The upper limit alone would pass a thumb that barely creeps; one step of at least nine
    // tenths of a full frame's drag shows that the pace is really reached.
    EXPECT_GT(longestStep, skill.dragPixelsPerSecond * frame * 0.9) << "the thumb never went at its pace";
}

}  // namespace
}  // namespace rb
