/*
 * Reads, checks, stores and steps the player's settings, all driven by one table that holds each
 * setting's key, kind, default, range and step. Values travel as floats whatever their kind, and
 * the kind decides whether the store holds a float or an integer. Reading goes through Stored,
 * which refuses unusable values so that the caller falls back to the default; writing goes through
 * Clamp, then the store, then OnChanged with a fresh Read. Haptics bypasses the table's storage
 * path and goes through the core game's Settings in both directions.
 */
#include "game/feel/FeelSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/SavedStore.h"
#include "game/economy/Settings.h"

namespace rb {

namespace {

using Kind = FeelSettingInfo::Kind;

// Describe uses a quality's value as an index into this array, so the entries must stay in enum
// order without gaps. Another quality also needs a higher max in kInfo and a wider clamp in
// FeelSettingsValues::Set.
constexpr std::array kQualities{
    EnumEntry{static_cast<int64_t>(GraphicsQuality::Low), "Low"},
    EnumEntry{static_cast<int64_t>(GraphicsQuality::Medium), "Medium"},
    EnumEntry{static_cast<int64_t>(GraphicsQuality::High), "High"},
};

// The numbers are FeelSetting's values and must follow the enum when it changes.
constexpr std::array kSettingNames{
    EnumEntry{0, "MasterVolume"}, EnumEntry{1, "EffectsVolume"}, EnumEntry{2, "MusicVolume"},
    EnumEntry{3, "AimSensitivity"}, EnumEntry{4, "InvertAim"},   EnumEntry{5, "Haptics"},
    EnumEntry{6, "Quality"},      EnumEntry{7, "Fullscreen"},    EnumEntry{8, "ReduceMotion"},
    EnumEntry{9, "LeftHanded"},
};

// In FeelSetting order. Haptics is the core game's own key.
constexpr std::array<FeelSettingInfo, static_cast<size_t>(FeelSetting::Count)> kInfo{{
    {FeelSetting::MasterVolume, "Feel.MasterVolume", "Master volume", Kind::Level, 0.8f, 0.0f, 1.0f, 0.1f},
    {FeelSetting::EffectsVolume, "Feel.EffectsVolume", "Effects volume", Kind::Level, 1.0f, 0.0f, 1.0f, 0.1f},
    {FeelSetting::MusicVolume, "Feel.MusicVolume", "Music volume", Kind::Level, 0.5f, 0.0f, 1.0f, 0.1f},
    {FeelSetting::AimSensitivity, "Feel.AimSensitivity", "Aim sensitivity", Kind::Level, 1.0f, 0.25f, 3.0f, 0.25f},
    {FeelSetting::InvertAim, "Feel.InvertAim", "Invert vertical aim", Kind::Switch, 0.0f, 0.0f, 1.0f, 1.0f},
    {FeelSetting::Haptics, Settings::Vibration, "Haptics", Kind::Switch, 1.0f, 0.0f, 1.0f, 1.0f},
    {FeelSetting::Quality, "Feel.Quality", "Quality", Kind::Choice, 2.0f, 0.0f, 2.0f, 1.0f},
    {FeelSetting::Fullscreen, "Feel.Fullscreen", "Fullscreen (F11)", Kind::Switch, 0.0f, 0.0f, 1.0f, 1.0f},
    {FeelSetting::ReduceMotion, "Feel.ReduceMotion", "Reduce motion", Kind::Switch, 0.0f, 0.0f, 1.0f, 1.0f},
    {FeelSetting::LeftHanded, "Feel.LeftHanded", "Left-handed layout", Kind::Switch, 0.0f, 0.0f, 1.0f, 1.0f},
}};

// Makes a value fit to store. Levels keep their fraction, while switches and choices become whole
// numbers: a quality of 1.6 turns into 2. Their bounds are whole, so rounding after the clamp
// cannot leave the range.
float Clamp(const FeelSettingInfo& info, float value) {
    // Tested first because std::clamp passes a NaN through unchanged.
    if (!std::isfinite(value)) return info.defaultValue;
    value = std::clamp(value, info.min, info.max);
    return info.kind == Kind::Level ? value : std::round(value);
}

// The stored value, or nothing (with the reason) when it cannot be used.
std::optional<float> Stored(const FeelSettingInfo& info, std::string* problem) {
    // `problem` is written without a null check, so callers must pass a string even if they ignore
    // it.
    const KeyValueStore& store = SavedStore::Current();
    const std::optional<StoreType> type = store.TypeOf(info.key);
    // A key that was never stored is no problem: the text stays empty, and Read therefore gives no
    // warning for it.
    if (!type) return std::nullopt;
    if (info.kind == Kind::Level) {
        // An integer is accepted for a level, so a stored 1 reads as 1.0; the reverse, a float for
        // a switch or choice, is refused further down.
        if (*type != StoreType::Float && *type != StoreType::Int) {
            *problem = fmt::format("stored as {}, a number was expected", TypeName(*type));
            return std::nullopt;
        }
        const float v = *type == StoreType::Float ? store.GetFloat(info.key) : static_cast<float>(store.GetInt(info.key));
        if (!std::isfinite(v) || v < info.min || v > info.max) {
            *problem = fmt::format("{} is outside {} to {}", v, info.min, info.max);
            return std::nullopt;
        }
        return v;
    }
    if (*type != StoreType::Int) {
        *problem = fmt::format("stored as {}, an integer was expected", TypeName(*type));
        return std::nullopt;
    }
    const int v = store.GetInt(info.key);
    if (v < static_cast<int>(info.min) || v > static_cast<int>(info.max)) {
        *problem = fmt::format("{} is not one of {} to {}", v, info.min, info.max);
        return std::nullopt;
    }
    return static_cast<float>(v);
}

}  // namespace

// The parameter has no name because its type alone picks the overload.
std::span<const EnumEntry> EnumEntriesOf(GraphicsQuality) { return kQualities; }
std::span<const EnumEntry> EnumEntriesOf(FeelSetting) { return kSettingNames; }

// Switches come back as 1 or 0 and the quality as its enum value, the same scale that Set takes
// and the table's defaults use.
float FeelSettingsValues::Get(FeelSetting setting) const {
    switch (setting) {
        case FeelSetting::MasterVolume: return masterVolume;
        case FeelSetting::EffectsVolume: return effectsVolume;
        case FeelSetting::MusicVolume: return musicVolume;
        case FeelSetting::AimSensitivity: return aimSensitivity;
        case FeelSetting::InvertAim: return invertAim ? 1.0f : 0.0f;
        case FeelSetting::Haptics: return haptics ? 1.0f : 0.0f;
        case FeelSetting::Quality: return static_cast<float>(quality);
        case FeelSetting::Fullscreen: return fullscreen ? 1.0f : 0.0f;
        case FeelSetting::ReduceMotion: return reduceMotion ? 1.0f : 0.0f;
        case FeelSetting::LeftHanded: return leftHanded ? 1.0f : 0.0f;
        case FeelSetting::Count: break;
    }
    return 0.0f;
}

void FeelSettingsValues::Set(FeelSetting setting, float value) {
    const bool on = value >= 0.5f;
    switch (setting) {
        case FeelSetting::MasterVolume: masterVolume = value; break;
        case FeelSetting::EffectsVolume: effectsVolume = value; break;
        case FeelSetting::MusicVolume: musicVolume = value; break;
        case FeelSetting::AimSensitivity: aimSensitivity = value; break;
        case FeelSetting::InvertAim: invertAim = on; break;
        case FeelSetting::Haptics: haptics = on; break;
        // Rounded and then held to 0..2, so the cast yields one of the three named qualities.
        case FeelSetting::Quality: quality = static_cast<GraphicsQuality>(std::clamp(static_cast<int>(std::lround(value)), 0, 2)); break;
        case FeelSetting::Fullscreen: fullscreen = on; break;
        case FeelSetting::ReduceMotion: reduceMotion = on; break;
        case FeelSetting::LeftHanded: leftHanded = on; break;
        case FeelSetting::Count: break;
    }
}

// Indexes the table by enum value, which relies on the rows standing in enum order. Count is not a
// setting and would index past the end.
const FeelSettingInfo& FeelSettings::Info(FeelSetting setting) { return kInfo[static_cast<size_t>(setting)]; }
std::span<const FeelSettingInfo> FeelSettings::All() { return kInfo; }

float FeelSettings::Get(FeelSetting setting) {
    // The core game decides what its switch means: on only while the stored integer is 1.
    if (setting == FeelSetting::Haptics) return Settings::VibrationEnabled() ? 1.0f : 0.0f;
    const FeelSettingInfo& info = Info(setting);
    std::string problem;
    // The reason for a refused value is dropped here; it is reported through Read's warnings.
    return Stored(info, &problem).value_or(info.defaultValue);
}

FeelSettingsValues FeelSettings::Read(std::vector<std::string>* warnings) {
    FeelSettingsValues values;
    for (const FeelSettingInfo& info : kInfo) {
        // Haptics skips Stored, so an odd value under its key gives no warning here.
        if (info.setting == FeelSetting::Haptics) {
            values.haptics = Settings::VibrationEnabled();
            continue;
        }
        std::string problem;
        const std::optional<float> stored = Stored(info, &problem);
        values.Set(info.setting, stored.value_or(info.defaultValue));
        // A non-empty text means a value was present but refused, which tells it apart from a
        // missing key.
        if (!problem.empty() && warnings)
            warnings->push_back(fmt::format("setting \"{}\": {}; using the default {}", info.key, problem,
                                            Describe(info.setting, info.defaultValue)));
    }
    return values;
}

FeelSettingsValues FeelSettings::Load() {
    std::vector<std::string> warnings;
    FeelSettingsValues values = Read(&warnings);
    for (const std::string& w : warnings) Log().warn("{}", w);
    return values;
}

void FeelSettings::Set(FeelSetting setting, float value) {
    const FeelSettingInfo& info = Info(setting);
    // From here on the value is finite, in range and whole for switches and choices, so the
    // integer cast below loses nothing.
    value = Clamp(info, value);
    if (setting == FeelSetting::Haptics) {
        Settings::SetVibrationEnabled(value >= 0.5f);
    } else if (info.kind == Kind::Level) {
        SavedStore::SetFloat(info.key, value);
    } else {
        SavedStore::SetInt(info.key, static_cast<int32_t>(value));
    }
    // Raised after the write, so the snapshot is read back with the new value in it. It is raised
    // even when the value equals the old one, and Read gets no warning list, so other bad values
    // are not reported again at each change.
    OnChanged.Raise(Read(), setting);
}

void FeelSettings::Step(FeelSetting setting, int direction) {
    const FeelSettingInfo& info = Info(setting);
    const float now = Get(setting);
    switch (info.kind) {
        // A switch flips whichever way the step goes.
        case Kind::Switch: Set(setting, now >= 0.5f ? 0.0f : 1.0f); break;
        case Kind::Choice: {
            const int count = static_cast<int>(info.max - info.min) + 1;
            // The remainder of a negative direction is negative, and adding count brings the sum
            // back to zero or above before the last modulo. With three qualities, High + 1 is (2 +
            // 1 + 3) % 3 = 0, Low, and Low - 1 is (0 - 1 + 3) % 3 = 2, High.
            const int index = (static_cast<int>(now - info.min) + direction % count + count) % count;
            Set(setting, info.min + static_cast<float>(index));
            break;
        }
        case Kind::Level: {
            // Steps land on the grid of the step, so 0.8 + 0.1 gives 0.9 and not 0.90000004.
            const float steps = std::round((now - info.min) / info.step) + static_cast<float>(direction);
            // A value off the grid snaps to it first: 0.83 rounds to 8 steps, and one up gives
            // 0.9. Set clamps the result, so a level stops at its ends instead of wrapping as a
            // choice does.
            Set(setting, info.min + steps * info.step);
            break;
        }
    }
}

// Formats the value passed in rather than the stored one, which lets Read name a default in its
// warnings.
std::string FeelSettings::Describe(FeelSetting setting, float value) {
    const FeelSettingInfo& info = Info(setting);
    switch (info.kind) {
        case Kind::Switch: return value >= 0.5f ? "On" : "Off";
        case Kind::Choice: {
            const int index = std::clamp(static_cast<int>(std::lround(value)), 0, static_cast<int>(kQualities.size()) - 1);
            return std::string(kQualities[static_cast<size_t>(index)].name);
        }
        case Kind::Level:
            if (setting == FeelSetting::AimSensitivity) return fmt::format("{:.2f}x", value);
            // Rounded, since truncating would show a level a hair under its step as one percent
            // less.
            return fmt::format("{} %", static_cast<int>(std::lround(value * 100.0f)));
    }
    return {};
}

// Both settings are read on every call, so a change counts from the next drag on. At a sensitivity
// of 1.5 with inversion on, a drag of (10, 4) becomes (15, -6): inversion touches the vertical
// part alone.
Vector2 FeelSettings::ScaleAimDrag(Vector2 drag) {
    const float scale = Get(FeelSetting::AimSensitivity);
    const bool invert = Get(FeelSetting::InvertAim) >= 0.5f;
    return {drag.x * scale, drag.y * scale * (invert ? -1.0f : 1.0f)};
}

}  // namespace rb
