/*
 * Feeds hand-built SDL events to SdlInputDriver and checks the touches, mouse, keys and screen
 * size that Input reports. Events go to HandleEvent first and take effect at the next
 * world.Frame(), so several events can fall into one frame. The left mouse button and real fingers
 * both become touches, while the duplicates SDL makes of one as the other are dropped. Positions
 * are turned from SDL's top-left origin to a bottom-left one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputDriver.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Events as SDL's window would deliver them; no SDL initialisation is needed to build them.
SDL_Event MouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    // An ordinary mouse. Tests overwrite this with SDL_TOUCH_MOUSEID to build the echo of a
    // finger.
    e.button.which = 0;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The default
// device only has to differ from SDL_MOUSE_TOUCHID, which marks a mouse reported as a finger.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Key(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}
// For a size change data1 and data2 carry the new width and height; a focus event leaves them at
// 0.
SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// Gives each test a fresh world with an SDL driver on a 1920 by 1080 screen.
class SdlInput : public ::testing::Test {
protected:
    SdlInput() : driver(world.scene.System<InputSystem>().UseDriver<SdlInputDriver>(Vector2Int{1920, 1080})) {}
    // The window pumps its events before the frame, as the paced loop does.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) driver.HandleEvent(e);
        world.Frame();
    }
    // Must stay declared before driver: members are initialised in declaration order, and the
    // driver is created inside this world.
    test::TestWorld world;
    SdlInputDriver& driver;
};

// Follows one press through its whole life. Window y 200 becomes 1080 - 1 - 200 = 879. The two
// motions in one frame add up to a single delta, from (100, 879) to (110, 889). A motion to the
// same point and a right button press both leave the touch Stationary, and the release carries its
// own last movement of 10 in x.
TEST_F(SdlInput, HeldLeftButtonIsTouchZeroThroughItsPhases) {
    struct Step {
        std::vector<SDL_Event> events;
        int touchCount;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // Window y grows downwards; screen y = 1080 - 1 - window y.
    const std::vector<Step> steps = {
        {{MouseMotion(90, 200)}, 0, {}, {}, {}},
        {{MouseButton(true, 100, 200)}, 1, TouchPhase::Began, {100, 879}, {0, 0}},
        {{}, 1, TouchPhase::Stationary, {100, 879}, {0, 0}},
        {{MouseMotion(105, 195), MouseMotion(110, 190)}, 1, TouchPhase::Moved, {110, 889}, {10, 10}},
        {{MouseMotion(110, 190)}, 1, TouchPhase::Stationary, {110, 889}, {0, 0}},
        {{MouseButton(true, 110, 190, SDL_BUTTON_RIGHT)}, 1, TouchPhase::Stationary, {110, 889}, {0, 0}},
        {{MouseButton(false, 120, 190)}, 1, TouchPhase::Ended, {120, 889}, {10, 0}},
        {{}, 0, {}, {}, {}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const SDL_Event& e : steps[i].events) driver.HandleEvent(e);
        world.Frame();
        const std::string at = "step " + std::to_string(i);
        ASSERT_EQ(Input::TouchCount(), steps[i].touchCount) << at;
        // Holds in the rows without a touch too: the mouse is present whether or not a button is
        // down.
        EXPECT_TRUE(Input::MousePresent()) << at;
        if (steps[i].touchCount == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, steps[i].phase) << at;
        EXPECT_EQ(t.position, steps[i].position) << at;
        EXPECT_EQ(t.deltaPosition, steps[i].delta) << at;
        EXPECT_EQ(Input::MousePosition(), steps[i].position) << at;
    }
}

TEST_F(SdlInput, AClickWithinOneFrameStillBeginsAndThenEnds) {
    // Both events arrive before the frame. The release is held back to the next frame, so a quick
    // click still shows a Began and is not lost.
    Frame({MouseButton(true, 10, 10), MouseButton(false, 10, 10)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInput, ReleaseAndPressBetweenTwoFramesEndsOneTouchAndBeginsTheNext) {
    Frame({MouseButton(true, 10, 10)});
    // The opposite order: the held touch must end first, so the new press waits a frame and then
    // begins at its own position, y 1080 - 1 - 10 = 1069.
    Frame({MouseButton(false, 10, 10), MouseButton(true, 40, 10)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 1069));
}

TEST_F(SdlInput, FingersBecomeTouchesAndTheirMouseEchoIsIgnored) {
    // SDL also reports a finger as the mouse, marked with the touch mouse id: that echo is no touch.
    SDL_Event echoDown = MouseButton(true, 480, 270);
    echoDown.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event echoUp = MouseButton(false, 480, 270);
    echoUp.button.which = SDL_TOUCH_MOUSEID;

    Frame({Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f), echoDown});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Fractions scale by the full size: 0.25 * 1920 = 480 and (1 - 0.25) * 1080 = 810. There is no
    // extra minus 1 as there is for mouse pixels.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(480, 810));
    Frame({Finger(SDL_FINGERMOTION, 5, 0.5f, 0.25f), MouseMotion(960, 270, SDL_TOUCH_MOUSEID),
           MouseButton(true, 10, 10)});
    ASSERT_EQ(Input::TouchCount(), 2) << "the finger and the real mouse button";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 0.25 to 0.5 of the width is 960 - 480 = 480 pixels.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(480, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 1069)) << "the echo does not move the mouse";
    Frame({Finger(SDL_FINGERUP, 5, 0.5f, 0.25f), echoUp});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary) << "the echo's release is not the mouse's";
    // Ends the real mouse touch, so that the count of 0 after the next frame can only be spoilt by
    // the finger event being tested.
    Frame({MouseButton(false, 10, 10)});
    // The mouse that SDL also reports as a finger is not a second touch.
    Frame({Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInput, LosingFocusCancelsTheTouchAndReleasesKeys) {
    Frame({MouseButton(true, 10, 10), Key(true, SDLK_w), Key(true, SDLK_a)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    // A released in the same frame the window loses focus: both releases are seen.
    Frame({Key(false, SDLK_a), Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    ASSERT_EQ(Input::TouchCount(), 1);
    // The touch is still reported for one frame, as Cancelled, so that listeners can tell it from
    // a normal Ended; the next frame drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
    // No key-up event was sent for W. Losing focus releases it, since the window may never hear of
    // the real release.
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInput, KeysAreMappedToEngineKeys) {
    // Takes both ends of the letter and digit ranges, plus keys whose SDL keycodes are not
    // character codes, such as F12 and the arrows.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {{SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
                                                     {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
                                                     {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_F12, KeyCode::F12},
                                                     {SDLK_LEFT, KeyCode::LeftArrow}};
    for (auto [sdl, key] : cases) {
        // Press and release get a frame each, so the down edge and the up edge can be checked
        // separately.
        Frame({Key(true, sdl)});
        EXPECT_TRUE(Input::GetKeyDown(key)) << "SDL key " << sdl;
        Frame({Key(false, sdl)});
        EXPECT_TRUE(Input::GetKeyUp(key)) << "SDL key " << sdl;
        EXPECT_FALSE(Input::GetKey(key)) << "SDL key " << sdl;
    }
}

TEST_F(SdlInput, ResizingTheWindowChangesTheScreenAndTheFlip) {
    // The resize is handled before the press in the same batch, so the flip already uses the new
    // height: 600 - 1 - 0 = 599.
    Frame({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), MouseButton(true, 0, 0)});
    EXPECT_EQ(Input::ScreenSize(), Vector2Int(800, 600));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 599)) << "the top-left pixel is the top row";
}

// A drawable denser than the window's coordinates (the browser's canvas on a phone: 844x390 CSS
// pixels drawn at 1688x780): the mouse lands on the pixel under it, as fingers already do.
TEST_F(SdlInput, ADenseDrawableScalesTheMouseToItsPixels) {
    driver.SetScreenSize({1688, 780});
    // The window is half the drawable in each direction, so mouse coordinates are doubled before
    // the flip: (200, 100) becomes (400, 780 - 1 - 200) = (400, 579).
    driver.SetWindowSize({844, 390});
    struct Case {
        int x, y;
        Vector2 pixel;
    };
    for (auto [x, y, pixel] : {Case{0, 0, {0, 779}}, Case{200, 100, {400, 579}}, Case{843, 389, {1686, 1}}}) {
        Frame({MouseButton(true, x, y)});
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, pixel) << "window point " << x << ", " << y;
        // The release frame reports Ended and the empty frame after it clears the touch, so the
        // next point starts with nothing pressed.
        Frame({MouseButton(false, x, y)});
        Frame();
    }
    Frame({Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f)});
    ASSERT_EQ(Input::TouchCount(), 1);
    // Fractions apply directly to the drawable: 0.25 * 1688 = 422 and 0.75 * 780 = 585. Applying
    // the window scale here as well would double them.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(422, 585)) << "fingers keep their own mapping";
}

}  // namespace
}  // namespace rb
