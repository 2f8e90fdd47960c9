/*
 * Drives the settings menu, built from its content template, with scripted touches and checks
 * where it stands, what it stores and which haptics it plays. IsShut and IsOpen read the panel's
 * position, the button's rectangle and the panel's touch flags together, so a half-finished move
 * satisfies neither. The menu starts open and shuts itself about 0.1 s in, so the tests that press
 * the settings button run 0.2 s first. One stored integer, "Vibration", links the switch, Settings
 * and the recorded haptics.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/MyVibration.h"
#include "game/economy/HideSettingsButton.h"
#include "game/economy/Settings.h"
#include "game/economy/SettingsExpandButton.h"
#include "game/economy/VibroButton.h"
#include "tests/game/economy/UiFixture.h"

namespace rb {
namespace {

// The template lays the menu out open: the panel at its open height and the button's rectangle
// stretched over it.
class SettingsMenuTest : public test::EconomyUiTest {
protected:
    SettingsMenuTest()
        : menu(Place("economy_settings_menu")),
          settings(*Child(menu, "SettingsButton").GetComponent<SettingsExpandButton>()),
          panel(*Child(menu, "Panel").GetComponent<CanvasGroup>()),
          panelRect(*Child(menu, "Panel").GetComponent<RectTransform>()),
          buttonRect(*Child(menu, "SettingsButton").GetComponent<RectTransform>()),
          vibro(*Child(menu, "Panel/Vibration").GetComponent<VibroButton>()),
          close(*Child(menu, "Panel/Close").GetComponent<HideSettingsButton>()) {}

    float PanelHeight() const { return panelRect.size().y; }
    // With a panel height of 200, shut means panel y 200 and offsetMin (0, 0). The floats are
    // compared exactly, so a move has to end on its target, not near it.
    bool IsShut() const {
        return panel.transform().localPosition().y == PanelHeight() && buttonRect.offsetMin() == Vector2(0.0f) &&
               !panel.interactable() && !panel.blocksRaycasts();
    }
    // For the same height of 200, open means panel y 0 and offsetMin (0, -200): the button's
    // rectangle reaches down over the panel.
    bool IsOpen() const {
        return panel.transform().localPosition().y == 0.0f && buttonRect.offsetMin() == Vector2(0.0f, -PanelHeight()) &&
               panel.interactable() && panel.blocksRaycasts();
    }
    // The settings button's icon: the part of its rectangle that is never over the panel.
    Vector2 IconPoint() { return CenterOf(*Child(menu, "SettingsButton/Icon").GetComponent<RectTransform>()); }
    // Aims at the icon because the centre of the whole button rectangle shifts as it stretches and
    // can lie over the panel. The two frames play the finger going down and up.
    void PressSettings() {
        input.Tap(IconPoint());
        world.RunFrames(2);
    }

    // Declared first: members are built in declaration order, and the references below are looked
    // up inside this object.
    GameObject& menu;
    SettingsExpandButton& settings;
    CanvasGroup& panel;
    RectTransform& panelRect;
    RectTransform& buttonRect;
    VibroButton& vibro;
    HideSettingsButton& close;
};

TEST_F(SettingsMenuTest, AMenuLaidOutOpenIsShutATenthOfASecondAfterItIsMade) {
    ASSERT_GT(PanelHeight(), 0.0f);
    world.Frame();
    EXPECT_FALSE(IsShut()) << "still as laid out";
    EXPECT_EQ(buttonRect.offsetMin(), Vector2(0.0f, -PanelHeight()));
    world.RunUntil(0.08f);
    EXPECT_FALSE(IsShut()) << "at " << world.Now();
    // One 60 Hz frame of slack after 0.1 s, since the shut can only land on a frame.
    world.RunUntil(0.1f + 1.0f / 60.0f);
    EXPECT_TRUE(IsShut()) << "panel y " << panel.transform().localPosition().y << ", button bottom "
                          << buttonRect.offsetMin().y;
    EXPECT_FALSE(settings.isActivated());
}

TEST_F(SettingsMenuTest, PressesOpenAndShutItAndTheCloseButtonShutsIt) {
    world.RunFor(0.2f);
    ASSERT_TRUE(IsShut());
    PressSettings();
    EXPECT_TRUE(settings.isActivated());
    world.RunFor(1.0f);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Played("Light impact"), 1);

    Tap(close);
    EXPECT_FALSE(settings.isActivated());
    world.Frame();
    EXPECT_TRUE(IsShut()) << "the close button shuts it at once";

    // This press opens the menu only if the close button also cleared the activated state;
    // otherwise it would count as a press to shut.
    PressSettings();
    world.RunFor(1.0f);
    ASSERT_TRUE(IsOpen());
    PressSettings();
    world.RunFor(1.0f);
    EXPECT_TRUE(IsShut());
}

TEST_F(SettingsMenuTest, ANonInteractableSettingsButtonNeitherOpensNorTicks) {
    world.RunFor(0.2f);
    settings.SetInteractable(false);
    PressSettings();
    world.RunFor(1.0f);
    EXPECT_FALSE(settings.isActivated());
    EXPECT_TRUE(IsShut());
    EXPECT_TRUE(haptics.played.empty());
}

TEST_F(SettingsMenuTest, TheVibrationSwitchTicksByTheOldSettingAndAgainOnlyWhenSwitchedOn) {
    world.RunFor(0.2f);
    PressSettings();
    world.RunFor(1.0f);
    ASSERT_TRUE(IsOpen());
    Image& picture = *vibro.GetComponent<Image>();
    const auto onPicture = picture.sprite();
    // Drops the tick of the opening press, so the lists below hold the switch's ticks alone.
    haptics.Clear();

    Tap(vibro);
    EXPECT_FALSE(Settings::VibrationEnabled());
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("Vibration", -1), 0);
    EXPECT_EQ(haptics.played, std::vector<std::string>{"Light impact"}) << "switching off still ticks once";
    EXPECT_NE(picture.sprite(), onPicture);

    haptics.Clear();
    // The stored value is 0 here, so a tick asked for before the flip stays silent and the single
    // entry comes from the one after it.
    Tap(vibro);
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(store.GetInt("Vibration", -1), 1);
    EXPECT_EQ(haptics.played, std::vector<std::string>{"Light impact"}) << "switching on ticks once, after";
    EXPECT_EQ(picture.sprite(), onPicture);
}

TEST_F(SettingsMenuTest, TheSwitchShowsTheSavedSettingAtItsFirstFrameAndIgnoresRefusedPresses) {
    // The fixture's constructor has already placed the menu, so the switch has to read the store
    // at its first frame, not while it is being instantiated.
    store.SetInt("Vibration", 0);
    world.Frame();
    Image& picture = *vibro.GetComponent<Image>();
    const auto offPicture = picture.sprite();
    ASSERT_NE(offPicture, nullptr);
    world.RunFor(0.2f);
    PressSettings();
    world.RunFor(1.0f);
    ASSERT_TRUE(IsOpen());

    vibro.SetInteractable(false);
    Tap(vibro);
    EXPECT_EQ(store.GetInt("Vibration", -1), 0) << "a refused press flips nothing";
    EXPECT_EQ(picture.sprite(), offPicture);
    // The press that opened the menu was silent too, because the stored switch is 0.
    EXPECT_TRUE(haptics.played.empty());

    vibro.SetInteractable(true);
    Tap(vibro);
    EXPECT_EQ(store.GetInt("Vibration", -1), 1);
    EXPECT_NE(picture.sprite(), offPicture);
}

TEST_F(SettingsMenuTest, EveryHapticFollowsTheStoredSwitch) {
    // The haptics service asks Settings, so "on" means exactly a stored 1.
    for (int stored : {0, 2}) {
        store.SetInt("Vibration", stored);
        MyVibration::Haptic(MyHapticTypes::HeavyImpact);
        world.Frame();
        EXPECT_TRUE(haptics.played.empty()) << "stored " << stored;
    }
    store.SetInt("Vibration", 1);
    MyVibration::Haptic(MyHapticTypes::HeavyImpact);
    world.Frame();
    EXPECT_EQ(haptics.played, std::vector<std::string>{"Heavy impact"});
}

TEST_F(SettingsMenuTest, HoldingFiveSecondsInAllWritesTheDebuggerLineOnce) {
    LogCapture log;
    world.RunFor(0.2f);
    // Hold and Idle queue frames that RunFrames then plays. 180 + 119 = 299 held frames are about
    // 4.98 s, and the idle gap shows that lifting the finger keeps the count.
    input.Hold(IconPoint(), 180);  // 3 s
    input.Idle(10);
    input.Hold(IconPoint(), 119);  // just under 2 s
    input.Idle(2);
    world.RunFrames(180 + 10 + 119 + 2);
    EXPECT_EQ(log.Count("ShowMediationDebugger"), 0) << "held " << settings.holdTime() << " s in all";
    // Three more frames make 302, about 5.03 s, which crosses the limit.
    input.Hold(IconPoint(), 3);
    input.Idle(2);
    world.RunFrames(5);
    EXPECT_EQ(log.Count("ShowMediationDebugger"), 1);
    EXPECT_LT(settings.holdTime(), 0.1f) << "the count starts again";
    input.Hold(IconPoint(), 60);
    world.RunFrames(60);
    EXPECT_EQ(log.Count("ShowMediationDebugger"), 1);
}

}  // namespace
}  // namespace rb
