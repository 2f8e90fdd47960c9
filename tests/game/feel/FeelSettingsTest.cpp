// The player's settings in the store: their own keys, the core game's vibration switch, values that
// are kept over a restart, and values that cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/economy/Settings.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/SettingRow.h"
#include "game/feel/SettingsScreen.h"
#include "tests/engine/store/StoreFixtures.h"
#include "tests/game/feel/FeelWorld.h"

namespace rb {
namespace {

using test::FeelWorld;

// Checks that the player's settings survive a trip through the key-value store, and that a change
// reaches the audio mixer of a running game. The calls to FeelSettings name no store, so each test
// first puts one in use through SavedStore::Scope, either directly or inside FeelWorld. Set, Get
// and Step pass each setting as a float: a switch is 0 or 1 and quality is the number of its enum
// value. The restart tests let a first store on a file go out of scope, then open a second one on
// the same file.
FeelSettingsValues EveryOneChanged() {
    FeelSettingsValues v;
    v.masterVolume = 0.3f;
    v.effectsVolume = 0.6f;
    v.musicVolume = 0.0f;
    v.aimSensitivity = 1.75f;
    v.invertAim = true;
    v.haptics = false;
    v.quality = GraphicsQuality::Low;
    v.fullscreen = true;
    v.reduceMotion = true;
    v.leftHanded = true;
    return v;
}

// Walks the table of settings rather than naming fields, so a setting added to the table is
// compared without a change here. The key and `when` are printed to tell which setting failed at
// which point.
void ExpectSame(const FeelSettingsValues& a, const FeelSettingsValues& b, const char* when) {
    for (const FeelSettingInfo& info : FeelSettings::All())
        EXPECT_FLOAT_EQ(a.Get(info.setting), b.Get(info.setting)) << info.key << " " << when;
}

TEST(FeelSettings, EverySettingIsKeptInTheStoreOverARestart) {
    test::TempFolder folder;
    const FeelSettingsValues wanted = EveryOneChanged();
    {
        KeyValueStore store(folder / "store.db");
        // Declared after the store, so it is destroyed first and the store is no longer in use
        // when it closes.
        SavedStore::Scope use(store);
        for (const FeelSettingInfo& info : FeelSettings::All()) FeelSettings::Set(info.setting, wanted.Get(info.setting));
        ExpectSame(FeelSettings::Read(), wanted, "at once");
    }  // the store commits as the program ends
    KeyValueStore reopened(folder / "store.db");
    SavedStore::Scope use(reopened);
    // Equal values alone would not show that the stored ones were accepted quietly; the list must
    // stay empty too.
    std::vector<std::string> warnings;
    ExpectSame(FeelSettings::Read(&warnings), wanted, "after the restart");
    EXPECT_TRUE(warnings.empty());
}

TEST(FeelSettings, OnlyTheirOwnKeysAndTheRulesVibrationSwitchAreWritten) {
    KeyValueStore store;
    SavedStore::Scope use(store);
    const FeelSettingsValues wanted = EveryOneChanged();
    for (const FeelSettingInfo& info : FeelSettings::All()) FeelSettings::Set(info.setting, wanted.Get(info.setting));
    for (const StoreEntry& entry : store.Entries()) {
        // This key belongs to the core game and lacks the prefix, so the loop passes over it and
        // the checks below cover it.
        if (entry.key == Settings::Vibration) continue;
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test: 0 on a match, npos otherwise.
        EXPECT_EQ(entry.key.rfind(FeelSettings::kKeyPrefix, 0), 0u) << entry.key << " is not a key of our own";
    }
    // Haptics is the core game's switch, with the core game's meaning: off is 0, and only 1 is on.
    EXPECT_EQ(store.GetInt(Settings::Vibration, -1), 0);
    EXPECT_FALSE(Settings::VibrationEnabled());
    // Neither 0 nor 1: a plain "not zero" test would read it as on, while the switch counts only 1
    // as on.
    store.SetInt(Settings::Vibration, 5);
    EXPECT_EQ(FeelSettings::Get(FeelSetting::Haptics), 0.0f);
    FeelSettings::Set(FeelSetting::Haptics, 1.0f);
    EXPECT_EQ(store.GetInt(Settings::Vibration), 1);
}

// The cases cover a wrong type, a number out of range and NaN. A float 1.0 for Quality is refused
// for its type alone, since the number itself is a valid choice.
TEST(FeelSettings, AValueThatCannotBeUsedReadsAsTheDefaultWithAWarning) {
    struct Case {
        const char* key;
        StoreValue stored;
        FeelSetting setting;
    };
    // Comparisons of NaN with a limit are false, so a check that only asks "below the minimum or
    // above the maximum" would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"Feel.MasterVolume", std::string("loud"), FeelSetting::MasterVolume},
        {"Feel.MasterVolume", 7.5f, FeelSetting::MasterVolume},
        {"Feel.MusicVolume", nan, FeelSetting::MusicVolume},
        {"Feel.AimSensitivity", 0.0f, FeelSetting::AimSensitivity},
        {"Feel.InvertAim", int32_t{3}, FeelSetting::InvertAim},
        {"Feel.Quality", int32_t{-1}, FeelSetting::Quality},
        {"Feel.Quality", 1.0f, FeelSetting::Quality},
        {"Feel.LeftHanded", std::string("yes"), FeelSetting::LeftHanded},
    };
    for (const Case& c : cases) {
        // A new store for each case, so that one bad value is the only entry and the warning
        // counted below can come from nothing else.
        KeyValueStore store;
        SavedStore::Scope use(store);
        // Stores the value through the setter of its own type, because the type is part of what is
        // tested. V drops the const reference so that it can match the plain types.
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t>) store.SetInt(c.key, v);
            else if constexpr (std::is_same_v<V, float>) store.SetFloat(c.key, v);
            else store.SetString(c.key, v);
        }, c.stored);
        LogCapture log;
        // Load must not throw or stop at the bad value; it returns a full set with the default in
        // that one place.
        const FeelSettingsValues values = FeelSettings::Load();
        EXPECT_FLOAT_EQ(values.Get(c.setting), FeelSettings::Info(c.setting).defaultValue) << c.key;
        EXPECT_EQ(log.Count(c.key), 1) << c.key << ": one warning that names the key";
        EXPECT_TRUE(store.HasKey(c.key)) << c.key << ": left as it is until the player changes it";
        // Counts warnings whatever they name. The other settings have no entry in this store, so a
        // total of 1 also shows that a missing key is read as the default in silence.
        int warnings = 0;
        for (const auto& line : log.Lines()) warnings += line.level == spdlog::level::warn ? 1 : 0;
        EXPECT_EQ(warnings, 1) << c.key << ": and no other setting complains";
    }
}

TEST(FeelSettings, StepsLandOnTheirGridStayInRangeAndCycleChoices) {
    KeyValueStore store;
    SavedStore::Scope use(store);
    struct Case {
        FeelSetting setting;
        int direction;
        int times;
        float expected;
    };
    // Volume starts at 0.8 and moves by 0.1: one step up gives 0.9, five would give 1.3 but stop
    // at 1.0, and twelve down stop at 0. Sensitivity stops at 0.25, short of the 0 that is refused
    // on reading. Choices wrap instead: quality starts at 2, so up goes to 0 and down to 1, and a
    // switch flips in either direction.
    for (auto [setting, direction, times, expected] :
         {Case{FeelSetting::MasterVolume, 1, 1, 0.9f}, Case{FeelSetting::MasterVolume, 1, 5, 1.0f},
          Case{FeelSetting::MasterVolume, -1, 12, 0.0f}, Case{FeelSetting::AimSensitivity, 1, 3, 1.75f},
          Case{FeelSetting::AimSensitivity, -1, 10, 0.25f}, Case{FeelSetting::Quality, 1, 1, 0.0f},
          Case{FeelSetting::Quality, -1, 1, 1.0f}, Case{FeelSetting::InvertAim, -1, 1, 1.0f},
          Case{FeelSetting::InvertAim, 1, 2, 0.0f}}) {
        // With no keys left each setting reads as its default, so every case starts from there and
        // not from the result of the one before.
        store.DeleteAll();
        for (int i = 0; i < times; ++i) FeelSettings::Step(setting, direction);
        EXPECT_NEAR(FeelSettings::Get(setting), expected, 1e-6f)
            << FeelSettings::Info(setting).key << " stepped " << direction << " x" << times;
    }
}

TEST(FeelSettings, TheAimDragFollowsSensitivityAndInversion) {
    KeyValueStore store;
    SavedStore::Scope use(store);
    struct Case {
        float sensitivity;
        bool invert;
        Vector2 expected;
    };
    // Inversion turns only the vertical part: at 0.5 the drag (10, 4) becomes (5, 2), then (5,
    // -2).
    for (auto [sensitivity, invert, expected] :
         {Case{1.0f, false, {10, 4}}, Case{2.0f, false, {20, 8}}, Case{0.5f, true, {5, -2}}}) {
        FeelSettings::Set(FeelSetting::AimSensitivity, sensitivity);
        FeelSettings::Set(FeelSetting::InvertAim, invert ? 1.0f : 0.0f);
        const Vector2 drag = FeelSettings::ScaleAimDrag({10, 4});
        EXPECT_FLOAT_EQ(drag.x, expected.x) << sensitivity << " " << invert;
        EXPECT_FLOAT_EQ(drag.y, expected.y) << sensitivity << " " << invert;
    }
}

// The way a player does it: pause, settings, two presses on the master volume's minus. The sound
// is quieter at once, and after a restart of the program it still is.
TEST(SettingsScreen, TheVolumeChangesAtOnceAndIsStillSetAfterARestart) {
    test::TempFolder folder;
    {
        KeyValueStore store(folder / "store.db");
        // Built without the layer, on the file's store, which is already in use when Place loads
        // the layer. Being declared after the store, the world is also destroyed before it.
        FeelWorld f(false, &store);
        f.Place();
        // The audio system holds a gain, not the slider's value, so expected volumes go through
        // VolumeGain.
        EXPECT_FLOAT_EQ(f.audio().masterVolume(), SoundBoard::VolumeGain(0.8f)) << "the default";
        f.pause().Pause();
        f.Tap(*f.pause().settingsButton());
        SettingRow* master = nullptr;
        for (SettingRow* row : f.pause().settings()->Rows())
            if (row->setting() == FeelSetting::MasterVolume) master = row;
        // Ends the test here if no row matched, before the pointer is used.
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(f.pause().settings()->Rows().size(), static_cast<size_t>(FeelSetting::Count)) << "a row each";
        EXPECT_EQ(master->valueText()->text(), "80 %");
        // Each tap runs its own frames, so the presses count separately: 80 % to 70 %, then to 60
        // %.
        f.Tap(*master->decreaseButton());
        f.Tap(*master->decreaseButton());
        EXPECT_EQ(master->valueText()->text(), "60 %");
        EXPECT_NEAR(f.audio().masterVolume(), SoundBoard::VolumeGain(0.6f), 1e-5f) << "at once";
        // Three taps so far: the settings button and minus twice.
        EXPECT_GE(test::Played(f.world, FeelCue::UiClick), 3) << "the menu's buttons click, paused or not";
    }
    KeyValueStore store(folder / "store.db");
    // Nothing is set in this world, so a gain for 0.6 can come only from the file.
    FeelWorld again(false, &store);
    again.Place();
    EXPECT_NEAR(again.audio().masterVolume(), SoundBoard::VolumeGain(0.6f), 1e-5f) << "after the restart";
}

TEST(SettingsScreen, ChannelVolumesReachTheirChannelsOnly) {
    FeelWorld f;
    FeelSettings::Set(FeelSetting::EffectsVolume, 0.0f);
    EXPECT_EQ(f.audio().busVolume(AudioBus::Effects), 0.0f);
    EXPECT_NEAR(f.audio().busVolume(AudioBus::Music), SoundBoard::VolumeGain(0.5f), 1e-6f);
    // This first shot only gives the effects channel something to play while its volume glides
    // down; the second one is measured.
    f.board().Play(FeelCue::ShotRifle);
    f.world.RunFrames(20);  // past the glide to silence
    // Clears the peaks met during the glide, which would otherwise make the exact zero below fail.
    f.audio().ResetMeters();
    f.board().Play(FeelCue::ShotRifle);
    f.world.RunFrames(10);
    EXPECT_EQ(f.audio().mixer().busMeter(AudioBus::Effects).peak, 0.0f) << "effects muted";
    EXPECT_GT(f.audio().mixer().busMeter(AudioBus::Music).peak, 0.0f) << "the music plays on";
}

}  // namespace
}  // namespace rb
