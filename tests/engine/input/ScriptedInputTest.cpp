/*
 * Plays scripted fingers and keys through a ScriptedInputDriver and checks what the static Input
 * queries report after each world frame. A test installs the driver on the scene's InputSystem,
 * queues frames, then calls world.Frame(), which consumes one queued frame at a time. Phases come
 * from comparing consecutive frames, so a finger or key missing from the next frame counts as
 * released. Once the script runs out, the input behaves as if empty frames followed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// One row per world frame. With a touchCount of 0 the remaining fields are not compared, so such
// rows hold filler values.
struct Expected {
    int touchCount;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

std::string Describe(int frame) { return "frame " + std::to_string(frame); }

// Steps the world before each comparison, so row 0 describes the state after the first frame. A
// failed ASSERT returns from this helper only; the calling test carries on.
void ExpectFrames(test::TestWorld& world, const std::vector<Expected>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        world.Frame();
        const Expected& e = frames[i];
        // Fatal on mismatch, so GetTouch(0) is not reached when a touch was expected but none
        // exists.
        ASSERT_EQ(Input::TouchCount(), e.touchCount) << Describe(static_cast<int>(i));
        if (e.touchCount == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, e.phase) << Describe(static_cast<int>(i));
        EXPECT_EQ(t.position, e.position) << Describe(static_cast<int>(i));
        EXPECT_EQ(t.deltaPosition, e.delta) << Describe(static_cast<int>(i));
    }
}

TEST(ScriptedInput, ReplaysADragAsBeganMovedAndEnded) {
    test::TestWorld world;
    auto& driver = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    // Three steps over (60, 30) give a delta of (20, 10) per frame. The press has its own frame
    // before the moves, and the lift takes one more after the last move.
    driver.Drag({100, 100}, {160, 130}, 3);
    ExpectFrames(world, {
                            {1, TouchPhase::Began, {100, 100}, {0, 0}},
                            {1, TouchPhase::Moved, {120, 110}, {20, 10}},
                            {1, TouchPhase::Moved, {140, 120}, {20, 10}},
                            {1, TouchPhase::Moved, {160, 130}, {20, 10}},
                            {1, TouchPhase::Ended, {160, 130}, {0, 0}},
                            {0, TouchPhase::Began, {}, {}},
                        });
    EXPECT_EQ(driver.pendingFrames(), 0);
    EXPECT_EQ(Input::MousePosition(), Vector2(160, 130)) << "the pointer stays where the finger left";
    EXPECT_FALSE(Input::MousePresent());
}

TEST(ScriptedInput, ARestingFingerIsStationaryAndARunOutScriptLiftsIt) {
    test::TestWorld world;
    auto& driver = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    // Three held frames are one Began and two Stationary; the fourth world frame finds no script
    // left and reports Ended at the same point.
    driver.Hold({50, 60}, 3);
    ExpectFrames(world, {
                            {1, TouchPhase::Began, {50, 60}, {0, 0}},
                            {1, TouchPhase::Stationary, {50, 60}, {0, 0}},
                            {1, TouchPhase::Stationary, {50, 60}, {0, 0}},
                            {1, TouchPhase::Ended, {50, 60}, {0, 0}},
                            {0, TouchPhase::Began, {}, {}},
                        });
}

TEST(ScriptedInput, TwoFingersKeepTheirOrderAndIds) {
    test::TestWorld world;
    auto& driver = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    driver.Push(ScriptedFrame::Down({10, 10}));
    // The script calls this finger 7, yet Input reports it as fingerId 1: the reported ids are
    // handed out by the input side, not copied from the script.
    driver.Push(ScriptedFrame::Down({10, 10}).With(7, {500, 500}));
    // Leaving out the first finger is what lifts it; finger 7 moves by 10 in the same frame.
    driver.Push(ScriptedFrame{}.With(7, {510, 500}));
    driver.Push(ScriptedFrame{}.With(7, {510, 500}));

    world.Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    world.Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    world.Frame();  // the first finger lifts; the second becomes touch 0
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    world.Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // The index shifts down once the ended touch is gone, but the fingerId stays 1, so a finger
    // must be followed by id and not by index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(ScriptedInput, CancelEndsTheTouchAsCancelled) {
    test::TestWorld world;
    auto& driver = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    driver.Push(ScriptedFrame::Down({10, 10}));
    // The cancelling frame also moves the finger from x 10 to 12; Cancelled takes precedence over
    // Moved.
    ScriptedFrame cancel = ScriptedFrame::Down({12, 10});
    cancel.cancel = true;
    driver.Push(cancel);
    world.Frame();
    world.Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    world.Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(ScriptedInput, KeysGoDownStayHeldAndGoUp) {
    test::TestWorld world;
    auto& driver = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    driver.Push(ScriptedFrame{}.WithKey(KeyCode::Space));
    driver.Push(ScriptedFrame{}.WithKey(KeyCode::Space));
    driver.Push(ScriptedFrame{});
    struct Case {
        bool down, held, up;
    };
    // One row per frame: pressed, still held, released by the empty frame, then idle after the
    // script has run out. Down and up each last a single frame.
    const Case cases[] = {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        world.Frame();
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), cases[i].down) << Describe(static_cast<int>(i));
        EXPECT_EQ(Input::GetKey(KeyCode::Space), cases[i].held) << Describe(static_cast<int>(i));
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), cases[i].up) << Describe(static_cast<int>(i));
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    }
}

TEST(ScriptedInput, HeadlessScreenIs1920By1080UntilSet) {
    test::TestWorld world;
    // Asked before System<InputSystem>() is called, so the static query has to answer with its
    // default size.
    EXPECT_EQ(Input::ScreenSize(), Vector2Int(1920, 1080)) << "no input service yet";
    auto& input = world.scene.System<InputSystem>();
    EXPECT_EQ(Input::ScreenWidth(), 1920);
    input.SetScreenSize({800, 600});
    world.Frame();
    EXPECT_EQ(Input::ScreenSize(), Vector2Int(800, 600));
    EXPECT_EQ(Input::TouchCount(), 0) << "no driver: nothing is pressed";
}

}  // namespace
}  // namespace rb
