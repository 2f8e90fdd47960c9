#pragma once
// The player's own settings beyond the core game's: volumes, aim, quality, window and comfort. Each is
// kept in the store under a key of its own ("Feel." and its name), never under a key the core game
// uses; haptics is the core game's "Vibration" switch itself, with its key and meaning. A stored value of
// the wrong type or out of its range reads as the default, with a warning, and is left as it is
// until the player changes it. Every change is told through OnChanged and applies at once.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"

namespace rb {

enum class GraphicsQuality { Low, Medium, High };
std::span<const EnumEntry> EnumEntriesOf(GraphicsQuality);

enum class FeelSetting {
    MasterVolume, EffectsVolume, MusicVolume, AimSensitivity, InvertAim, Haptics, Quality, Fullscreen,
    ReduceMotion, LeftHanded, Count
};
std::span<const EnumEntry> EnumEntriesOf(FeelSetting);

struct FeelSettingsValues {
    float masterVolume = 0.8f;
    float effectsVolume = 1.0f;
    float musicVolume = 0.5f;
    float aimSensitivity = 1.0f;  // the touch delta is multiplied by it
    bool invertAim = false;       // vertical aim goes the other way
    bool haptics = true;
    GraphicsQuality quality = GraphicsQuality::High;
    bool fullscreen = false;
    bool reduceMotion = false;    // no camera punch, shake or hitstop
    bool leftHanded = false;      // the weapon bar and reload button change sides

    float Get(FeelSetting setting) const;
    void Set(FeelSetting setting, float value);
};

// How a setting is stored and stepped on the settings screen.
struct FeelSettingInfo {
    enum class Kind { Level, Switch, Choice };
    FeelSetting setting;
    std::string_view key;
    std::string_view label;
    Kind kind;
    float defaultValue;
    float min;
    float max;
    float step;
};

class FeelSettings final {
public:
    FeelSettings() = delete;

    static constexpr std::string_view kKeyPrefix = "Feel.";

    static const FeelSettingInfo& Info(FeelSetting setting);
    static std::span<const FeelSettingInfo> All();

    // The settings as stored; each bad value is described in `warnings` (when given).
    static FeelSettingsValues Read(std::vector<std::string>* warnings = nullptr);
    // Read, with every warning in the log: the game does this once at start-up.
    static FeelSettingsValues Load();
    static float Get(FeelSetting setting);

    // Stores the value (clamped to its range, switches as 1 or 0; no flush: the store commits within
    // a second and at exit) and raises OnChanged.
    static void Set(FeelSetting setting, float value);
    // One step up (+1) or down (-1): a level moves by its step, a switch flips, a choice cycles.
    static void Step(FeelSetting setting, int direction);
    // What the settings screen shows: "80 %", "On", "Medium", "1.25x".
    static std::string Describe(FeelSetting setting, float value);

    // A drag of the aiming finger as the player's sensitivity and inversion want it.
    static Vector2 ScaleAimDrag(Vector2 drag);

    // (all values, the one that changed)
    static inline Event<const FeelSettingsValues&, FeelSetting> OnChanged;
};

}  // namespace rb
