/*
 * Checks where a haptic pulse ends up, what the preset table holds, and how the SDL rumble backend
 * behaves with no controller. Haptics::Play goes to whatever backend a Haptics::Scope has
 * installed, so the tests nest scopes and compare the names a RecordingHaptics has kept. With no
 * backend or no controller the only trace is a log line, which LogCapture collects and the tests
 * check for text and level.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/HapticPresets.h"
#include "engine/services/Haptics.h"
#include "engine/services/SdlRumbleHaptics.h"

namespace rb {
namespace {

TEST(Haptics, WithoutABackendAPulseGoesToTheDebugLogOnly) {
    LogCapture log;
    Haptics::Play("Medium impact");
    ASSERT_TRUE(log.Contains("Medium impact"));
    // The level is checked just on lines naming the preset, so other captured lines cannot fail
    // the test. The ASSERT above makes sure that at least one such line exists.
    for (const auto& line : log.Lines()) {
        if (line.text.find("Medium impact") != std::string::npos) {
            EXPECT_EQ(line.level, spdlog::level::debug);
        }
    }
}

TEST(Haptics, TheInstalledRecordingBackendGetsEveryPulseUntilItsScopeEnds) {
    RecordingHaptics outer;
    Haptics::Scope useOuter(outer);
    {
        RecordingHaptics inner;
        Haptics::Scope useInner(inner);
        Haptics::Play("Light impact");
        Haptics::Play("Selection");
        EXPECT_EQ(inner.played, (std::vector<std::string>{"Light impact", "Selection"}));
    }
    // The exact one-element list also proves that the two pulses played in the inner scope did not
    // reach outer as well.
    Haptics::Play("Success");
    EXPECT_EQ(outer.played, std::vector<std::string>{"Success"}) << "the outer backend is back";
}

TEST(HapticPresets, TheDeviceKnowsEveryImpactAndNotificationPreset) {
    const std::vector<std::string> names = {"Light impact", "Medium impact", "Heavy impact",
                                            "Rigid impact", "Soft impact",   "Selection",
                                            "Failure",      "Success",       "Warning"};
    for (const std::string& name : names) {
        const HapticPreset* preset = FindHapticPreset(name);
        ASSERT_NE(preset, nullptr) << name;
        EXPECT_GE(preset->lowFrequency, 0.0f) << name;
        EXPECT_LE(preset->lowFrequency, 1.0f) << name;
        EXPECT_GE(preset->highFrequency, 0.0f) << name;
        EXPECT_LE(preset->highFrequency, 1.0f) << name;
        EXPECT_GT(preset->milliseconds, 0u) << name;
    }
    // The nine different names were found above, so a table of nine has no preset missing from
    // this list. A new preset needs its name added here.
    EXPECT_EQ(HapticPresets().size(), names.size());
    EXPECT_EQ(FindHapticPreset("light impact"), nullptr) << "names are exact";
    EXPECT_LT(FindHapticPreset("Light impact")->lowFrequency, FindHapticPreset("Heavy impact")->lowFrequency);
}

TEST(SdlRumbleHaptics, WithoutAControllerEveryPresetIsADebugLineAndNothingElse) {
    SdlRumbleHaptics rumble;
    // The counts below hold only without a controller, so a machine with one connected skips
    // instead of failing.
    if (rumble.hasController()) GTEST_SKIP() << "a game controller is connected";
    LogCapture log;
    for (const HapticPreset& preset : HapticPresets()) rumble.Play(preset.name);
    rumble.Play("No such preset");
    // The unknown name must take its own message and not add to this count.
    EXPECT_EQ(log.Count("no game controller"), static_cast<int>(HapticPresets().size()));
    EXPECT_TRUE(log.Contains("unknown preset"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, spdlog::level::debug) << line.text;
}

}  // namespace
}  // namespace rb
