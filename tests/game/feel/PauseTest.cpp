// Pausing the run: the ways in, what a pause holds, the menu, and the time scale it gives back,
// also over a screen of the core game that holds time at 0 itself.
#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/SettingsScreen.h"
#include "game/feel/TimeHolds.h"
#include "game/player/DragInput.h"
#include "tests/game/feel/FeelWorld.h"

namespace rb {
namespace {

using test::FeelWorld;

// Stands for the core game's weapon shop: opening it sets the time scale to 0, closing it sets 1.
class ShopScreen final : public Component {
public:
    void Open() { Time::SetTimeScale(0.0f); }
    void Close() { Time::SetTimeScale(1.0f); }
};

// The cases differ in the scale the pause meets, because a resume that always wrote 1 would pass
// the first case and fail the other two.
TEST(Pause, ResumeRestoresTheExactTimeScaleThePauseFound) {
    struct Case {
        const char* what;
        float found;
    };
    for (const Case& c : {Case{"a running level", 1.0f}, Case{"slow motion", 0.35f}, Case{"the shop open", 0.0f}}) {
        FeelWorld f;
        Time::SetTimeScale(c.found);
        f.world.Frame();
        f.pause().Pause();
        // Read after Pause(), so the 30 frames are compared with the moment the pause began. Exact
        // equality holds because a scale of 0 adds nothing to game time.
        const double before = f.world.Now();
        f.world.RunFrames(30);
        EXPECT_EQ(Time::TimeScale(), 0.0f) << c.what;
        EXPECT_EQ(f.world.Now(), before) << c.what << ": game time stands still";
        f.pause().Resume();
        // Compared without tolerance: 0.35 has to be kept and handed back, not worked out again.
        EXPECT_EQ(Time::TimeScale(), c.found) << c.what;
        // A few more frames would show a later write to the scale that undoes the restored value.
        f.world.RunFrames(5);
        EXPECT_EQ(Time::TimeScale(), c.found) << c.what << ": and it stays";
    }
}

// The shop writes the time scale itself and knows nothing of the pause. Its 1, written while the
// pause holds 0, must neither start the game nor be lost: it replaces the 0 the pause found as the
// value to give back.
TEST(Pause, TheShopsTimeScaleSetDuringAPauseIsTheOneResumeGivesBack) {
    FeelWorld f;
    ShopScreen& shop = f.world.Create("Shop").AddComponent<ShopScreen>();

    // Paused over the open shop, the shop closes (from code: its button is under the menu).
    shop.Open();
    f.pause().Pause();
    shop.Close();
    // The check comes after a frame, so it asks that the pause holds 0 again by then and says
    // nothing of the moment right after the shop's write.
    f.world.Frame();
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the pause still holds the game";
    f.pause().Resume();
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the shop is closed: the game runs";

    // And over the open shop a second time: resuming leaves the shop's 0 alone.
    shop.Open();
    // This pause finds 0, where the first round ended on 1. A value left over from that round
    // would start the game under the open shop.
    f.pause().Pause();
    f.world.RunFrames(3);
    f.pause().Resume();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // No pause is holding now, so the shop's own write shows at once, without a frame in between.
    shop.Close();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// Two holds overlap here. The hitstop already has the scale at 0 when the pause begins, so a pause
// that merely noted the scale it saw would give back 0 and freeze the game. The expected 1 is the
// scale beneath both holds.
TEST(Pause, AHitstopDuringAPauseLeavesThePauseInCharge) {
    FeelWorld f;
    TimeHolds& holds = f.world.scene.System<TimeHolds>();
    holds.HitStop(0.05f, 0.0f);
    f.pause().Pause();
    f.world.RunFrames(10);  // the hitstop is long over
    // The hitstop runs out although game time stands still, so its 0.05 s cannot be counted in
    // scaled time.
    EXPECT_FALSE(holds.Holding(TimeHolds::Hold::HitStop));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    f.pause().Resume();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(Pause, EscapeThePauseButtonAndLosingFocusPause) {
    struct Case {
        const char* way;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // the world it acts on as an argument.
        void (*pause)(FeelWorld&);
    };
    const Case cases[] = {
        {"Escape", [](FeelWorld& f) { f.Key(KeyCode::Escape); }},
        {"the pause button", [](FeelWorld& f) { f.Tap(*f.pause().pauseButton()); }},
        {"focus loss", [](FeelWorld& f) { f.pause().WindowFocusLost(); }},
    };
    for (const Case& c : cases) {
        // A new world for each way in, so no pause, audio state or hidden button carries over from
        // the previous case.
        FeelWorld f;
        ASSERT_FALSE(f.pause().IsPaused());
        EXPECT_FALSE(f.pause().menu()->activeInHierarchy());
        c.pause(f);
        EXPECT_TRUE(f.pause().IsPaused()) << c.way;
        EXPECT_EQ(Time::TimeScale(), 0.0f) << c.way;
        EXPECT_TRUE(f.audio().paused()) << c.way;
        EXPECT_TRUE(f.pause().menu()->activeInHierarchy()) << c.way;
        EXPECT_FALSE(f.pause().pauseButton()->gameObject().activeInHierarchy()) << c.way;

        // The same key that pauses also resumes, whichever way the pause came about, and the audio
        // and the pause button must come back with the game.
        f.Key(KeyCode::Escape);
        EXPECT_FALSE(f.pause().IsPaused()) << c.way << ": Escape resumes";
        EXPECT_FALSE(f.audio().paused()) << c.way;
        EXPECT_TRUE(f.pause().pauseButton()->gameObject().activeInHierarchy()) << c.way;
    }
}

// Walks both ways out of the settings, Escape and the back button. All the taps and key presses
// here happen at time scale 0, so the menu has to work without game time passing.
TEST(Pause, TheMenuResumesOpensTheSettingsAndEscapeStepsBack) {
    FeelWorld f;
    f.pause().Pause();
    f.Tap(*f.pause().settingsButton());
    SettingsScreen& settings = *f.pause().settings();
    EXPECT_TRUE(settings.IsOpen());
    EXPECT_FALSE(f.pause().menu()->activeInHierarchy()) << "the settings take the menu's place";
    // One press may take only one step. If the settings and the pause both acted on it, the
    // settings would close and the game would resume at once.
    f.Key(KeyCode::Escape);
    EXPECT_FALSE(settings.IsOpen());
    EXPECT_TRUE(f.pause().IsPaused()) << "Escape on the settings goes back to the menu, still paused";
    EXPECT_TRUE(f.pause().menu()->activeInHierarchy());

    f.Tap(*f.pause().settingsButton());
    f.Tap(*settings.backButton());
    EXPECT_TRUE(f.pause().menu()->activeInHierarchy());
    f.Tap(*f.pause().resumeButton());
    EXPECT_FALSE(f.pause().IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(Pause, RestartAndQuitWaitForSomeoneToDoThem) {
    FeelWorld f;
    f.pause().Pause();
    // Nobody listens to OnRestartRequested or OnQuitRequested yet, and a button whose request no
    // one would hear cannot be pressed.
    EXPECT_FALSE(f.pause().restartButton()->interactable()) << "no level host: nothing to restart";
    EXPECT_FALSE(f.pause().quitButton()->interactable());
    // The listeners are added between two pauses, so the test relies on the buttons being brought
    // up to date by the next Pause() and not while the menu is open.
    f.pause().Resume();

    int restarts = 0, quits = 0;
    f.pause().OnRestartRequested.Add(&restarts, [&restarts] { ++restarts; });
    f.pause().OnQuitRequested.Add(&quits, [&quits] { ++quits; });
    f.pause().Pause();
    ASSERT_TRUE(f.pause().restartButton()->interactable());
    f.Tap(*f.pause().restartButton());
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(f.pause().IsPaused()) << "the level restarts running";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The restart ended the pause, so the menu must be opened again before quit can be tapped.
    f.pause().Pause();
    f.Tap(*f.pause().quitButton());
    EXPECT_EQ(quits, 1);
}

TEST(Pause, APauseReleasesTheAimingFingerAndGivesTheInputBackAsItWas) {
    for (bool inputOn : {true, false}) {
        FeelWorld f;
        DragInput& drag = f.world.Create("DragInput").AddComponent<DragInput>();
        int ended = 0;
        drag.OnTouchEnded.Add(&ended, [&ended] { ++ended; });
        if (!inputOn) drag.TurnOffInput();
        // Drops any touch end raised by TurnOffInput() itself, so that the count below belongs to
        // the pause alone.
        ended = 0;
        f.input.Hold({1000, 500}, 3);  // a finger on free screen
        f.world.RunFrames(2);
        // With the input off the finger is not taken up at all, which is why the pause then has no
        // touch to end and the expected count is 0.
        EXPECT_EQ(drag.touchBegan(), inputOn);

        f.pause().Pause();
        EXPECT_EQ(ended, inputOn ? 1 : 0) << "the aim hears the finger go";
        EXPECT_FALSE(drag.touchBegan());
        EXPECT_TRUE(drag.isOff()) << "no aiming under the menu";
        f.pause().Resume();
        // Input that was off before the pause must stay off. A resume that simply switched it on
        // would fail the second round.
        EXPECT_EQ(drag.isOff(), !inputOn) << "input " << (inputOn ? "on" : "off") << " before the pause";
    }
}

TEST(Pause, F11SwitchesFullscreenAndTheSettingIsKept) {
    FeelWorld f;
    f.Key(KeyCode::F11);
    EXPECT_EQ(FeelSettings::Get(FeelSetting::Fullscreen), 1.0f);
    f.Key(KeyCode::F11);
    EXPECT_EQ(FeelSettings::Get(FeelSetting::Fullscreen), 0.0f);
    // The value is back at 0, yet the key must be in the store: the player's choice is written
    // down even when it is windowed.
    EXPECT_TRUE(f.store.HasKey("Feel.Fullscreen"));
}

TEST(Pause, SwitchedOffItNeverLeavesTheGameFrozen) {
    FeelWorld f;
    f.pause().Pause();
    // Disabling must undo the pause by itself, time and audio both, since the disabled component
    // no longer answers the Escape that would have resumed the game.
    f.pause().SetEnabled(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(f.audio().paused());
    f.Key(KeyCode::Escape);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "a switched-off pause ignores Escape";
}

}  // namespace
}  // namespace rb
