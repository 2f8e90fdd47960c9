/*
 * Checks, on a stepped frame loop, how canvas groups fade, how windows show and hide, and how the
 * start control takes taps. Tests start a fade or call Enable, advance the world by a chosen time
 * and read alpha, the canvas state and the touch flags, often at a moment when an overtaken fade
 * would still do damage. A negative delay or fade time given to Enable selects the template's own
 * value, while UIGroupExtension refuses negatives. Window tests often begin with an instant Enable
 * and one frame, so that the timed call starts from a known state.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelProgress.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/MyButton.h"
#include "game/economy/Statistics.h"
#include "game/economy/UIGroupExtension.h"
#include "game/economy/VictoryWindow.h"
#include "tests/game/economy/UiFixture.h"

namespace rb {
namespace {

using test::EconomyUiTest;

// --- fades of a group -------------------------------------------------------------------------------

using GroupFades = EconomyUiTest;

TEST_F(GroupFades, NegativeArgumentsAreRefusedNamingTheDurationFirst) {
    CanvasGroup& group = world.Create("Group").AddComponent<CanvasGroup>();
    // Halfway between hidden and shown, so a fade started in either direction before the throw
    // would move it.
    group.SetAlpha(0.5f);
    struct Case {
        float duration, delay;
        const char* message;
    };
    // The pair with both values negative fixes the order of the checks: duration is named, so it
    // is tested before delay.
    for (Case c : {Case{-1, 0, "Value cannot be negative: duration"}, Case{0, -1, "Value cannot be negative: delay"},
                   Case{-1, -1, "Value cannot be negative: duration"}}) {
        for (bool show : {true, false}) {
            try {
                if (show) UIGroupExtension::Show(group, c.duration, c.delay);
                else UIGroupExtension::Hide(group, c.duration, c.delay);
                ADD_FAILURE() << (show ? "show" : "hide") << " of " << c.duration << ", " << c.delay << " did not throw";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), c.message) << (show ? "show" : "hide") << " of " << c.duration << ", " << c.delay;
            }
        }
    }
    // Gives a fade that was wrongly started time to show itself in alpha.
    world.RunFor(0.2f);
    EXPECT_EQ(group.alpha(), 0.5f) << "nothing changed";
}

TEST_F(GroupFades, AShowTakesTouchesWhenItEndsAndAHideDropsThemWhenItBegins) {
    CanvasGroup& group = world.Create("Group").AddComponent<CanvasGroup>();
    UIGroupExtension::Set(group, 0.0f, false, false);
    int shown = 0;
    UIGroupExtension::Show(group, 0.5f, 0.0f, [&] {
        ++shown;
        EXPECT_TRUE(group.interactable() && group.blocksRaycasts()) << "touches are on before the callback";
    });
    // Halfway through the 0.5 s fade the group is already partly visible but must not take touches
    // yet. The next 0.3 s bring the total to 0.55 s, just past the end.
    world.RunFor(0.25f);
    EXPECT_GT(group.alpha(), 0.0f);
    EXPECT_FALSE(group.interactable());
    world.RunFor(0.3f);
    EXPECT_TRUE(UIGroupExtension::IsActive(group));
    EXPECT_EQ(shown, 1);

    int hidden = 0;
    // Delay 0.3 s, then a 0.5 s fade: at 0.2 s touches are still on, at 0.35 s the fade has begun
    // and they are off, and at 0.95 s it is over. The callback captures locals by reference, so
    // the fade has to finish inside this test.
    UIGroupExtension::Hide(group, 0.5f, 0.3f, [&] { ++hidden; });
    world.RunFor(0.2f);
    EXPECT_TRUE(group.interactable()) << "still waiting for its delay";
    world.RunFor(0.15f);
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocksRaycasts());
    world.RunFor(0.6f);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(hidden, 1);
}

TEST_F(GroupFades, AFadeOfNoLengthLandsTheSameFrameWhileTheGameIsPaused) {
    CanvasGroup& group = world.Create("Group").AddComponent<CanvasGroup>();
    // Game time stands still from here on. A fade of zero length must still land on the next
    // frame, while one with a real length makes no progress.
    world.scene.time().timeScale = 0.0f;
    UIGroupExtension::Hide(group, 0.0f, 0.0f);
    world.Frame();
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_FALSE(group.interactable());
    UIGroupExtension::Show(group, 0.0f, 0.0f);
    world.Frame();
    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(group.interactable());
    // Starts from the alpha of 1 left by the show above, so any progress of this fade would be
    // seen.
    UIGroupExtension::Hide(group, 0.5f, 0.0f);
    world.RunFor(1.0f);
    EXPECT_EQ(group.alpha(), 1.0f) << "a real fade waits for the game";
}

// --- windows ----------------------------------------------------------------------------------------

class WindowTest : public EconomyUiTest {
protected:
    GameWindow& MakeGameWindow() { return *Place("economy_game_window", false).GetComponent<GameWindow>(); }
    // The window can be touched: its canvas is on and its group takes touches.
    static bool Clickable(const CanvasBasedWindow& w) {
        // Alpha is not looked at, so a fully transparent window can still count as clickable;
        // Visible covers that side and ignores touches.
        return w.canvas()->isActiveAndEnabled() && w.canvasGroup()->interactable() && w.canvasGroup()->blocksRaycasts();
    }
    static bool Visible(const CanvasBasedWindow& w) {
        return w.canvas()->isActiveAndEnabled() && w.canvasGroup()->alpha() > 0.0f;
    }
    // Runs until `done` holds; returns the scaled time then (or -1 after `limit` seconds).
    template <class P>
    double TimeWhen(P done, double limit = 5.0) {
        // The limit is measured on the same scaled clock, so game time has to be running. A frame
        // runs before the first test of `done`, so the answer is the end of a frame, up to 1/60 s
        // after the true moment. On a timeout the -1 makes the callers' differences negative,
        // which fails their range checks.
        const double until = world.Now() + limit;
        while (world.Now() < until) {
            world.Frame();
            if (done()) return world.Now();
        }
        return -1.0;
    }
};

TEST_F(WindowTest, ATunedShowWaitsItsDelayFadesInAndThenTakesTouches) {
    GameWindow& window = MakeGameWindow();
    window.Enable(false, 0.0f, 0.0f);
    world.Frame();
    ASSERT_FALSE(Visible(window));
    const double start = world.Now();
    window.Enable(true, -1.0f, -1.0f);  // 0.3 s delay, 0.5 s fade in the template
    // Both times count from the same start: the second search goes on from the frame where the
    // first stopped. The expected values are 0.3 s for the delay and 0.3 + 0.5 = 0.8 s for full
    // alpha.
    const double fadeStarts = TimeWhen([&] { return window.canvasGroup()->alpha() > 0.0f; }) - start;
    const double opaque = TimeWhen([&] { return window.canvasGroup()->alpha() == 1.0f; }) - start;
    world.RunFrames(0);
    // One frame of tolerance, because changes are only seen at frame ends, plus a little for
    // rounding.
    const double frame = 1.0 / 60.0 + 1e-4;
    EXPECT_NEAR(fadeStarts, 0.3, frame);
    EXPECT_NEAR(opaque, 0.8, frame);
    EXPECT_TRUE(window.IsShown());
}

TEST_F(WindowTest, AShownWindowBecomesClickableWithinAFrameOfItsFadeEnding) {
    GameWindow& window = MakeGameWindow();
    window.Enable(false, 0.0f, 0.0f);
    world.Frame();
    const double start = world.Now();
    window.Enable(true, -1.0f, -1.0f);
    // RunUntil takes an absolute time, hence the added start. 0.7 s is 0.1 s before the fade ends.
    world.RunUntil(static_cast<float>(start + 0.7));
    EXPECT_FALSE(Clickable(window)) << "not before the fade is done";
    const double clickable = TimeWhen([&] { return Clickable(window); }) - start;
    EXPECT_NEAR(clickable, 0.8, 1.0 / 60.0 + 1e-4);
}

TEST_F(WindowTest, AHideCancelsAShowStillWaitingForItsDelay) {
    // Covers a timed and an instant hide, as both have to cancel the waiting show.
    for (float fadeOut : {0.25f, 0.0f}) {
        GameWindow& window = MakeGameWindow();
        window.Enable(false, 0.0f, 0.0f);
        world.Frame();
        window.Enable(true, 0.3f, 0.5f);
        world.RunFor(0.1f);
        window.Enable(false, -1.0f, fadeOut);
        // Left alone, the show would be complete 0.7 s after the hide (0.3 + 0.5 - 0.1), so after
        // 1.5 s a show that survived would leave the window visible.
        world.RunFor(1.5f);
        EXPECT_FALSE(window.IsShown()) << "fade-out " << fadeOut;
        EXPECT_FALSE(Visible(window)) << "fade-out " << fadeOut;
        EXPECT_FALSE(Clickable(window)) << "fade-out " << fadeOut;
        world.scene.DestroyImmediate(window.gameObject());
    }
}

TEST_F(WindowTest, AFadeOutDoesNotSwitchOffAWindowAskedToShowMeanwhile) {
    GameWindow& window = MakeGameWindow();
    window.Enable(true, 0.0f, 0.0f);
    world.Frame();
    window.Enable(false, -1.0f, -1.0f);  // 0.25 s fade-out
    world.RunFor(0.1f);
    // Counted from the hide, the fade-out would end at 0.25 s and the new fade-in begins at 0.4 s.
    // In that gap a leftover fade-out could switch the canvas off.
    window.Enable(true, 0.3f, 0.5f);  // still waiting when the fade-out would have ended
    world.RunFor(0.3f);
    // Checks the canvas alone, since at this moment the fade-in is only about to begin and alpha
    // may still be low.
    EXPECT_TRUE(window.canvas()->isActiveAndEnabled());
    world.RunFor(1.0f);
    EXPECT_TRUE(Visible(window));
    EXPECT_EQ(window.canvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(Clickable(window));
}

TEST_F(WindowTest, AnInstantShowStopsAFadeOutStillRunning) {
    GameWindow& window = MakeGameWindow();
    window.Enable(true, 0.0f, 0.0f);
    world.Frame();
    window.Enable(false, 0.0f, 0.5f);
    world.RunFor(0.2f);
    window.Enable(true, 0.0f, 0.0f);
    // The fade-out had 0.3 s left. Running 0.6 s goes past its end, where it would have pulled
    // alpha back to 0.
    world.RunFor(0.6f);
    EXPECT_EQ(window.canvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(Clickable(window));
}

TEST_F(WindowTest, AStartUpHideThenADelayedShowTwoFramesLaterShowsAClickableStartControl) {
    GameWindow& window = MakeGameWindow();
    int starts = 0;
    window.ActionToPlay()->OnComplete.Add(this, [&] { ++starts; });
    window.Enable(false, -1.0f, -1.0f);
    // Two frames are far shorter than the template's 0.25 s fade-out, so the show arrives while
    // the hide is still running.
    world.RunFrames(2);
    window.Enable(true, -1.0f, -1.0f);
    window.ActionToPlay()->ShowView();
    // The delay and fade need 0.8 s, so the window is ready before the tap.
    world.RunFor(1.2f);
    EXPECT_TRUE(Visible(window));
    EXPECT_TRUE(Clickable(window));
    Tap(*window.ActionToPlay());
    EXPECT_EQ(starts, 1);
}

TEST_F(WindowTest, OnEnabledTellsWhetherTheWindowWasShown) {
    GameWindow& window = MakeGameWindow();
    std::vector<bool> told;
    window.OnEnabled.Add(this, [&](bool v) { told.push_back(v); });
    window.Enable(false, 0.0f, 0.0f);
    window.Enable(true, 0.0f, 0.0f);
    window.Enable(false, 0.0f, 0.5f);
    // Lets the last fade finish: its end must not add a fourth entry to the list.
    world.RunFor(1.0f);
    EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

TEST_F(WindowTest, TheInGameWindowCaptionsTheLevelAndFadesItAfterPlayStarts) {
    Statistics::SetPlayerLevel(7);
    GameWindow& window = MakeGameWindow();
    Text& caption = *Child(window.gameObject(), "LevelText").GetComponent<Text>();
    window.UpdateProgressBar(LevelProgress(3, 0, 4));
    window.Enable(true, 0.0f, 0.0f);
    // The 7 comes from Statistics, not from the numbers handed to LevelProgress, and it is set
    // without a frame having to run.
    EXPECT_EQ(caption.text(), "LEVEL 7");
    EXPECT_EQ(Child(window.gameObject(), "ProgressBar/Fill").GetComponent<Image>()->fillAmount(), 0.0f);
    window.HideLevelTextAfterDelay();
    // The caption is untouched at 1.9 s and fully faded by 2.4 s, which brackets both the wait and
    // the fade. The target is all zeros, so the colour channels fade along with alpha.
    world.RunFor(1.9f);
    EXPECT_EQ(caption.color(), Color::White());
    world.RunFor(0.5f);
    EXPECT_EQ(caption.color(), Color(0, 0, 0, 0));
    window.Enable(true, 0.0f, 0.0f);
    EXPECT_EQ(caption.color(), Color::White()) << "a new show brings it back";
}

TEST_F(WindowTest, TheVictoryWindowCaptionsTheLevelJustWon) {
    auto& victory = *Place("economy_victory_window", false).GetComponent<VictoryWindow>();
    // The caption is the stored level minus one, 2 - 1 = 1, unlike the in-game window, which shows
    // the stored level as it is.
    Statistics::SetPlayerLevel(2);  // level 1 was won and counted before the window shows
    victory.Enable(true, -1.0f, -1.0f);
    EXPECT_EQ(Child(victory.gameObject(), "LevelText").GetComponent<Text>()->text(), "LEVEL 1");
    world.RunFor(1.0f);
    EXPECT_EQ(victory.ContinueButton()->transform().localScale(), Vector3(1.0f));
}

TEST_F(WindowTest, EndWindowsPopTheirButtonsInAndOut) {
    auto& losing = *Place("economy_losing_window", false).GetComponent<LosingWindow>();
    losing.Enable(false, 0.0f, 0.0f);
    // Leaves time for the button to shrink away; even an instant hide is checked only after this
    // wait.
    world.RunFor(0.5f);
    EXPECT_EQ(losing.RestartButton()->transform().localScale(), Vector3(0.0f));
    EXPECT_FALSE(losing.canvas()->isActiveAndEnabled());
    losing.Enable(true, -1.0f, -1.0f);
    world.RunFor(1.0f);
    EXPECT_EQ(losing.RestartButton()->transform().localScale(), Vector3(1.0f));
    EXPECT_TRUE(Clickable(losing));
    int restarts = 0;
    losing.RestartButton()->OnClick.Add(this, [&] { ++restarts; });
    // Tapped last, once the button is back at full size and the window takes touches.
    Tap(*losing.RestartButton());
    EXPECT_EQ(restarts, 1);
}

// --- the start control --------------------------------------------------------------------------------

TEST_F(WindowTest, ADoubleTapOnTheStartControlStartsTheLevelOnce) {
    // Whether or not the host hides the control at once, the second tap starts nothing.
    for (bool hostHides : {false, true}) {
        GameWindow& window = MakeGameWindow();
        window.Enable(true, 0.0f, 0.0f);
        ActionToPlay& play = *window.ActionToPlay();
        int starts = 0;
        play.OnComplete.Add(this, [&] {
            ++starts;
            // Hides the control from inside its own completion event, so the control has to cope
            // with HideView being called while it is still reporting the tap.
            if (hostHides) play.HideView();
        });
        play.ShowView();
        world.Frame();
        // The recorder is shared by both rounds; without this the second round would count the
        // first one's tick as well.
        haptics.Clear();
        Tap(play);
        Tap(play);
        // Long enough for the control's fade to finish, so the active flag below is final.
        world.RunFor(1.0f);
        EXPECT_EQ(starts, 1) << (hostHides ? "host hides" : "host waits");
        EXPECT_EQ(Played("Light impact"), 1) << (hostHides ? "host hides" : "host waits");
        EXPECT_EQ(play.gameObject().activeSelf(), !hostHides) << "hidden once its fade is done";
        // Removes this round's window before the locals its handler refers to go out of scope, and
        // keeps it from catching the next round's taps.
        world.scene.DestroyImmediate(window.gameObject());
    }
}

TEST_F(WindowTest, TheStartControlTakesTapsOnlyWhenItBlocksControl) {
    GameWindow& window = MakeGameWindow();
    window.Enable(true, 0.0f, 0.0f);
    ActionToPlay& play = *window.ActionToPlay();
    int starts = 0;
    play.OnComplete.Add(this, [&] { ++starts; });
    play.Init(false, 0.5f);
    play.ShowView();
    world.Frame();
    Tap(play);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(play.GetComponent<Image>()->raycastTarget()) << "touches go through to the game";
    // Applies to a control that is already showing: the next tap counts without another ShowView.
    play.Init(true, 0.5f);
    Tap(play);
    EXPECT_EQ(starts, 1);
}

TEST_F(WindowTest, AHiddenWindowTakesNoTaps) {
    GameWindow& window = MakeGameWindow();
    int starts = 0;
    window.ActionToPlay()->OnComplete.Add(this, [&] { ++starts; });
    // The control itself is showing, so the hidden window is what has to stop the tap.
    window.ActionToPlay()->ShowView();
    window.Enable(false, 0.0f, 0.0f);
    world.Frame();
    Tap(*window.ActionToPlay());
    EXPECT_EQ(starts, 0);
}

}  // namespace
}  // namespace rb
