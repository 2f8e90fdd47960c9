/*
 * Drives a JoystickInput with scripted touches and checks the centre, the offset held to a radius,
 * and the order of its reports. A floating joystick also moves its centre, and reports that after
 * the offset of the same frame. The second fixture adds a TouchInputView on top and checks where
 * its two elements end up, since the view takes its positions from those same reports. A joystick
 * must exist before the view's first frame, which is when the view looks for it.
 */
#include "game/player/JoystickInput.h"

#include <gtest/gtest.h>

#include "game/player/TouchInputView.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/game/player/TouchScene.h"

namespace rb {
namespace {

using test::Entries;

// A joystick as a level places it: a template wired to the canvas, copied into the scene.
struct JoystickInputTest : ::testing::Test {
    test::TouchScene s;
    test::EventLog log;

    // Sets the fields on the template and then copies it, so the copy has its canvas, mode and
    // radius from the start. The log listens to the copy, and the copy is what the caller gets
    // back; the template itself is not played.
    JoystickInput& Make(bool floating, float radius = 70.0f) {
        GameObject& source = s.world.scene.CreateTemplate("Joystick");
        auto& joystick = source.AddComponent<JoystickInput>();
        test::SetRef(joystick, "_parentCanvas", s.canvas().rectTransform());
        test::SetValue(joystick, "_floatingJoystick", floating);
        test::SetValue(joystick, "_maxTouchShift", radius);
        auto& copy = *s.world.scene.Instantiate(source).GetComponent<JoystickInput>();
        log.Listen(copy);
        return copy;
    }
    // One scripted frame is used per world frame. A finger left down at the end stays down for the
    // next call, which then continues the same touch.
    Entries Play(std::initializer_list<ScriptedFrame> frames) {
        for (const ScriptedFrame& f : frames) s.input.Push(f);
        s.world.RunFrames(static_cast<int>(frames.size()));
        return log.Take();
    }
    static ScriptedFrame At(float x, float y) { return ScriptedFrame::Down({x, y}); }
};

TEST_F(JoystickInputTest, AFingerBeyondTheRadiusIsHeldOnItsRim) {
    JoystickInput& joystick = Make(false);
    // The finger is 140 px from the centre at (640, 400), so the offset is cut to the radius, 70.
    // At (530, 440) it is (30, 40), whose length of 50 is inside the radius and passes unchanged.
    EXPECT_EQ(Play({At(500, 400), At(640, 400), At(640, 400), At(530, 440), ScriptedFrame::Up()}),
              (Entries{"began (500, 400)", "stay (70, 0)", "stay (70, 0)", "stay (30, 40)", "ended"}));
    EXPECT_EQ(joystick.firstTouch(), Vector2(500, 400)) << "a fixed joystick keeps its centre";
    EXPECT_FLOAT_EQ(joystick.currentTouchShift(), 50.0f);
    // This is the finger's own screen position, not the offset from the centre.
    EXPECT_EQ(joystick.inputVector(), Vector2(530, 440));
}

TEST_F(JoystickInputTest, AFloatingCentreFollowsTheFingerToWithinMostOfTheRadius) {
    JoystickInput& joystick = Make(true);
    // The offset is measured from the old centre and cut to 70, and only then does the centre
    // move: 500 + 0.85 * 70 = 559.5. In the next call 600 - 559.5 = 40.5 is within the radius, so
    // the centre stays.
    EXPECT_EQ(Play({At(500, 400), At(640, 400)}), (Entries{"began (500, 400)", "stay (70, 0)", "floats (559.5, 400)"}));
    EXPECT_FLOAT_EQ(joystick.firstTouch().x, 559.5f) << "0.85 of the 70 px radius short of the finger";
    // Inside the radius the centre stays, and is still reported.
    EXPECT_EQ(Play({At(600, 400)}), (Entries{"stay (40.5, 0)", "floats (559.5, 400)"}));
}

TEST_F(JoystickInputTest, TheRadiusIsTunedInCanvasUnits) {
    struct Case {
        Vector2Int screen;
        float radius;
    };
    // A canvas scaled from 1920x1080: twice the screen, twice the pixels per unit.
    for (Case c : {Case{{1920, 1080}, 70.0f}, Case{{3840, 2160}, 140.0f}, Case{{960, 540}, 35.0f}}) {
        // Screen size and scale mode are set before each new joystick is made, so its radius is
        // worked out for that canvas: 70 * 2 = 140 and 70 / 2 = 35.
        s.world.scene.System<InputSystem>().SetScreenSize(c.screen);
        s.canvas().SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
        EXPECT_FLOAT_EQ(Make(false).maxTouchShift(), c.radius) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(JoystickInputTest, TurningOffEndsTheTouchAndACancelledTouchEnds) {
    JoystickInput& joystick = Make(false);
    Play({At(500, 400), At(520, 400)});
    joystick.TurnOffInput();
    EXPECT_EQ(log.Take(), Entries{"ended"});
    // Neither the finger that was down at the time nor a new touch is reported while input is off.
    EXPECT_EQ(Play({At(530, 400), ScriptedFrame::Up(), At(500, 400), ScriptedFrame::Up()}), Entries{});
    joystick.TurnOnInput();
    ScriptedFrame cancel = At(510, 400);
    cancel.cancel = true;
    // The lift that follows the cancelled frame must not report a second end.
    EXPECT_EQ(Play({At(500, 400), cancel, ScriptedFrame::Up()}), (Entries{"began (500, 400)", "ended"}));
    EXPECT_FALSE(joystick.touchBegan());
}

TEST_F(JoystickInputTest, AButtonUnderTheFirstTouchKeepsTheJoystickIdle) {
    Make(false);
    s.Panel({300, 300}, {200, 200});
    // Moving the finger does not wake the joystick either: what counts is where the touch began.
    EXPECT_EQ(Play({At(300, 300), At(310, 300)}), Entries{});
}

// The view draws the base where the finger went down and the knob at the reported offset.
struct TouchInputViewTest : JoystickInputTest {
    RectTransform* pad = nullptr;
    RectTransform* circle = nullptr;
    TouchInputView* view = nullptr;

    // The joystick is made first and the view's two elements are set before the frame runs,
    // because the view needs all of them from its first frame on.
    void Build(bool floating) {
        Make(floating);
        pad = &s.Element("Pad", {0, 0}, {40, 40});
        circle = &s.Element("Circle", {0, 0}, {140, 140});
        view = &s.world.Create("View").AddComponent<TouchInputView>();
        test::SetRef(*view, "_touchPad", *pad);
        test::SetRef(*view, "_touchCircle", *circle);
        s.world.Frame();  // its first frame: it finds the joystick
    }
    // Leaves out z, so that positions can be compared with screen points.
    Vector2 At2(const RectTransform& r) const { return Vector2(r.transform().position()); }
};

TEST_F(TouchInputViewTest, ShowsThePadAndCircleWhileATouchLasts) {
    Build(false);
    Play({At(500, 400)});
    EXPECT_TRUE(pad->gameObject().activeSelf());
    EXPECT_TRUE(circle->gameObject().activeSelf());
    EXPECT_EQ(At2(*circle), Vector2(500, 400));
    Play({At(530, 440)});
    EXPECT_EQ(At2(*pad), Vector2(530, 440));
    EXPECT_EQ(At2(*circle), Vector2(500, 400));
    // The finger is 200 px from the centre, so the pad stops at 500 + 70 = 570.
    Play({At(700, 400)});
    EXPECT_EQ(At2(*pad), Vector2(570, 400)) << "the knob stays on the rim";
    Play({ScriptedFrame::Up()});
    EXPECT_FALSE(pad->gameObject().activeSelf());
    EXPECT_FALSE(circle->gameObject().activeSelf());
}

TEST_F(TouchInputViewTest, AFloatingCircleMovesAQuarterOfTheWayToTheNewCentre) {
    Build(true);
    Play({At(500, 400), At(640, 400)});
    EXPECT_FLOAT_EQ(view->startPosition().x, 559.5f);
    // One report moves the circle a quarter of the 59.5 px, to 514.875, while the start position
    // already holds the whole move.
    EXPECT_FLOAT_EQ(At2(*circle).x, 500.0f + 59.5f * 0.25f);
    EXPECT_FLOAT_EQ(circle->transform().position().z, 0.0f);
    EXPECT_EQ(At2(*pad), Vector2(570, 400)) << "the knob was placed from the centre before it moved";
}

TEST_F(TouchInputViewTest, ADisabledViewNoLongerListens) {
    Build(false);
    // The view has already found the joystick in Build, so this checks that disabling stops a view
    // that was listening. The circle stays at the (0, 0) it was created at.
    view->SetEnabled(false);
    Play({At(500, 400)});
    EXPECT_EQ(At2(*circle), Vector2(0, 0));
}

}  // namespace
}  // namespace rb
