/*
 * Feeds scripted touches and a hovering mouse into a UI scene and checks which pointer events a
 * button receives. A test queues input frames, runs the world to consume them, then compares the
 * counts in a ButtonLog with the state kept by the button and the event system. Frames have to be
 * queued before they are run, and tests that care about the moment of an event run one frame at a
 * time.
 */
#include <string>
#include <vector>

#include "tests/engine/ui/UiTestScene.h"

namespace rb {
namespace {

using test::ButtonLog;
using test::UiScene;

class Pointer : public UiScene {
protected:
    // One finger: down at `from`, `moves` frames later at `to`, then lifted.
    void Press(Vector2 from, Vector2 to, int moves = 1) {
        // With the default single move this queues three frames: down at `from`, down at `to`, up.
        // Equal points still give the middle frame, a held finger that doesn't move.
        input.Push(ScriptedFrame::Down(from));
        // Steps evenly and ends on `to`: two moves from x 500 to 700 give 600, then 700. With
        // `moves` at 0 the body doesn't run, so nothing is divided by zero and the finger lifts at
        // `from`.
        for (int i = 1; i <= moves; ++i) input.Push(ScriptedFrame::Down(from + (to - from) * (float(i) / float(moves))));
        input.Push(ScriptedFrame::Up());
        world.RunFrames(moves + 2);
    }
};

TEST_F(Pointer, AClickNeedsDownAndUpOnTheButtonWhileInteractable) {
    Button& button = ButtonAt("play", {500, 500}, {200, 100});  // x 400..600, y 450..550
    GameObject& panel = Element("panel", nullptr, {0, 0}, {500, 500}, {1920, 1080});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    button.transform().SetParent(&panel.transform(), true);

    struct Case {
        const char* name;
        Vector2 down, up;
        bool interactable, groupInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"down and up inside", {500, 500}, {550, 520}, true, true, 1},
        {"released outside", {500, 500}, {700, 500}, true, true, 0},
        {"pressed outside, released inside", {300, 500}, {500, 500}, true, true, 0},
        {"button not interactable", {500, 500}, {500, 500}, false, true, 0},
        {"its group not interactable", {500, 500}, {500, 500}, true, false, 0},
        {"slid out and back in", {500, 500}, {500, 500}, true, true, 1},
        {"taken away by the system on the button", {500, 500}, {500, 500}, true, true, 0},
    };
    for (const Case& c : cases) {
        // The cases share one button and one group, so both switches are set each time; otherwise
        // the `false` of one case would carry over into the next.
        button.SetInteractable(c.interactable);
        group.SetInteractable(c.groupInteractable);
        ButtonLog log(button);
        // These two cases need frames that Press can't queue and are picked by their exact name. A
        // case renamed only in the table would fall through to Press: the slide would still give
        // its one click without leaving the button.
        if (std::string(c.name) == "slid out and back in") {
            input.Push(ScriptedFrame::Down(c.down));
            input.Push(ScriptedFrame::Down({900, 900}));
            input.Push(ScriptedFrame::Down(c.up));
            input.Push(ScriptedFrame::Up());
            world.RunFrames(4);
        } else if (std::string(c.name) == "taken away by the system on the button") {
            input.Push(ScriptedFrame::Down(c.down));
            // Position and contact match the frame before, so the flag alone must turn the
            // expected click into none.
            ScriptedFrame cancelled = ScriptedFrame::Down(c.up);
            cancelled.cancel = true;  // the window lost focus with the finger still down
            input.Push(cancelled);
            input.Push(ScriptedFrame::Up());
            world.RunFrames(3);
            EXPECT_FALSE(button.isPressed()) << c.name << ": the press is let go";
        } else {
            Press(c.down, c.up);
        }
        EXPECT_EQ(log.clicks, c.clicks) << c.name;
        EXPECT_EQ(button.IsInteractable(), c.interactable && c.groupInteractable) << c.name;
    }
}

TEST_F(Pointer, SlidingOffWhileDownExitsAndReleasesWithoutAClick) {
    Button& button = ButtonAt("reload", {500, 500}, {200, 100});
    ButtonLog log(button);
    input.Push(ScriptedFrame::Down({500, 500}));
    world.Frame();
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.downs, 1);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(events().pointerPress(), &button.gameObject());

    input.Push(ScriptedFrame::Down({520, 500}));
    world.Frame();
    EXPECT_EQ(log.exits, 0) << "moving inside keeps it";

    // 200 pixels past the right edge at x 600. Leaving is reported at once, but the press stays
    // open until the finger lifts, so exit and up come in separate frames.
    input.Push(ScriptedFrame::Down({800, 500}));
    world.Frame();
    EXPECT_EQ(log.exits, 1) << "the pointer left while down";
    EXPECT_EQ(log.ups, 0);

    input.Push(ScriptedFrame::Up());
    world.Frame();
    EXPECT_EQ(log.ups, 1) << "the press still ends on the button";
    EXPECT_EQ(log.clicks, 0);
    EXPECT_EQ(log.exits, 1);
    EXPECT_FALSE(button.isPressed());
}

TEST_F(Pointer, ALiftedFingerLeavesTheButtonItWasOn) {
    Button& button = ButtonAt("ok", {500, 500}, {200, 100});
    ButtonLog log(button);
    // No finger is left to hover after the up frame, so one press gives a full enter and exit even
    // though the point didn't move.
    Press({500, 500}, {500, 500});
    EXPECT_EQ(log.clicks, 1);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(log.exits, 1);
    EXPECT_FALSE(button.isHovered());
    EXPECT_EQ(events().pointerEnter(), nullptr);
}

// A mouse that hovers without pressing: the desktop's pointer before a click.
class HoverMouse final : public InputDriver {
public:
    Vector2 position{0.0f};
    void Update(InputState& state) override {
        state.mousePresent = true;
        state.mousePosition = position;
    }
};

TEST_F(Pointer, AHoveringMouseEntersAndExitsWithoutPressing) {
    Button& button = ButtonAt("ok", {500, 500}, {200, 100});
    ButtonLog log(button);
    auto& mouse = world.scene.System<InputSystem>().UseDriver<HoverMouse>();
    mouse.position = {500, 500};
    world.Frame();
    EXPECT_EQ(log.enters, 1);
    world.Frame();
    EXPECT_EQ(log.enters, 1) << "once";
    mouse.position = {10, 10};
    world.Frame();
    EXPECT_EQ(log.exits, 1);
    EXPECT_EQ(log.downs + log.clicks, 0);
}

TEST_F(Pointer, AGroupThatDoesNotBlockLetsTheTouchThroughToTheButtonBelow) {
    Button& button = ButtonAt("shop", {500, 500}, {200, 100});
    GameObject& cover = Element("cover", nullptr, {0, 0}, {960, 540}, {1920, 1080});
    cover.AddComponent<Image>().SetColor({0, 0, 0, 0});  // an invisible screen over everything
    CanvasGroup& group = cover.AddComponent<CanvasGroup>();
    // One log spans both presses, so the final count of 1 belongs to the second press alone.
    ButtonLog log(button);

    Press({500, 500}, {500, 500});
    EXPECT_EQ(log.clicks, 0) << "a blocking group stops the touch, even at opacity 0";
    group.SetBlocksRaycasts(false);
    Press({500, 500}, {500, 500});
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(Pointer, PointerOverUiIsTrueAboveCatchingElementsOnly) {
    Image& catcher = ImageAt("catcher", {500, 500}, {200, 200});
    Image& decoration = ImageAt("decoration", {1200, 500}, {200, 200});
    decoration.SetRaycastTarget(false);
    Image& top = ImageAt("top", {550, 500}, {100, 100});

    struct Case {
        Vector2 at;
        bool over;
        std::vector<const Image*> hits;  // topmost first
    };
    // The catcher covers x 400..600 and `top` x 500..600, so x 450 meets one image and x 560 meets
    // both. The decoration covers x 1100..1300 but takes no raycasts.
    const std::vector<Case> cases = {{{450, 500}, true, {&catcher}},
                                     {{560, 500}, true, {&top, &catcher}},
                                     {{1200, 500}, false, {}},
                                     {{1700, 900}, false, {}}};
    for (const Case& c : cases) {
        input.Push(ScriptedFrame::Down(c.at));
        world.Frame();
        const std::string at = std::to_string(c.at.x) + ", " + std::to_string(c.at.y);
        EXPECT_EQ(events().IsPointerOverUI(), c.over) << at;
        // Has to stop the test on a mismatch, since the loop below indexes hits() by the expected
        // size.
        ASSERT_EQ(events().hits().size(), c.hits.size()) << at;
        for (size_t i = 0; i < c.hits.size(); ++i) EXPECT_EQ(events().hits()[i].graphic.Get(), c.hits[i]) << at;
        ASSERT_NE(EventSystem::Current(), nullptr);
        EXPECT_EQ(EventSystem::Current()->IsPointerOverUI(), c.over) << at;
    }
    // The pointer stays where the finger left: still over the UI after lifting there.
    input.Push(ScriptedFrame::Down({450, 500}));
    input.Push(ScriptedFrame::Up());
    world.RunFrames(3);  // down, ended, then no finger at all
    EXPECT_TRUE(events().hits().empty()) << "no finger, no pointer this frame";
    EXPECT_TRUE(events().IsPointerOverUI());
}

TEST_F(Pointer, EventsGoToTheFirstListenerAboveTheTouchedGraphic) {
    Button& button = ButtonAt("card", {500, 500}, {300, 300});
    // An icon inside the button catches the touch; the button above it answers.
    Element("icon", &button.transform(), {0.5f, 0.5f}, {0, 0}, {50, 50}).AddComponent<Image>();
    ButtonLog log(button);
    // The icon covers x 475..525 and the card 350..650, so the finger goes down on the icon and
    // lifts over the card's own graphic. Both lead to the same button, which makes it one click.
    Press({500, 500}, {600, 500});
    EXPECT_EQ(log.clicks, 1);
    EXPECT_EQ(log.enters, 1) << "moving from the icon to the button keeps the button entered";
    EXPECT_EQ(log.exits, 1);
}

TEST_F(Pointer, HitsFollowScaleAndRotationAndAScaledToZeroButtonIsNotHit) {
    Button& button = ButtonAt("wide", {500, 500}, {400, 40});
    // Turning swaps the extents about the centre: x 300..700, y 480..520 becomes x 480..520, y
    // 300..700. So (500, 680) is inside only after the turn and (680, 500) only before it.
    button.transform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    ButtonLog log(button);
    Press({500, 680}, {500, 680});
    EXPECT_EQ(log.clicks, 1) << "inside the turned rectangle";
    Press({680, 500}, {680, 500});
    EXPECT_EQ(log.clicks, 1) << "where it was before turning";
    // Zero scale shrinks the rectangle to a single point, and the press lands right on it; the
    // count must still stay at 1.
    button.transform().SetLocalScale({0, 0, 0});  // a hidden pop-up button
    Press({500, 500}, {500, 500});
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(Pointer, ButtonsTintTheirGraphicWhilePressedOrDisabled) {
    Button& button = ButtonAt("fire", {500, 500}, {200, 100});
    Graphic& graphic = *button.GetComponent<Graphic>();
    input.Push(ScriptedFrame::Down({500, 500}));
    world.Frame();
    EXPECT_EQ(graphic.tint(), Color(0.78f, 0.78f, 0.78f, 1.0f));
    EXPECT_EQ(overlay().vertices()[0].color, Color(0.78f, 0.78f, 0.78f, 1.0f)) << "drawn tinted";
    // The tint is kept apart from the colour: white drawn through a 0.78 tint comes out at 0.78,
    // and releasing the button only has to reset the tint.
    EXPECT_EQ(graphic.color(), Color::White()) << "its own colour is untouched";
    input.Push(ScriptedFrame::Up());
    world.Frame();
    EXPECT_EQ(graphic.tint(), Color::White());
    button.SetInteractable(false);
    world.Frame();
    EXPECT_EQ(graphic.tint().a, 0.5f);
}

}  // namespace
}  // namespace rb
