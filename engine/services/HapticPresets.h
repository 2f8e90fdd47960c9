#pragma once
// The named pulses a device's haptics offers, with how a game controller renders each one:
// strengths of its low- and high-frequency motors (0 to 1) and a length.
#include <cstdint>
#include <span>
#include <string_view>

namespace rb {

struct HapticPreset {
    std::string_view name;
    float lowFrequency;
    float highFrequency;
    uint32_t milliseconds;
};

// Light impact, Medium impact, Heavy impact, Rigid impact, Soft impact, Selection, Failure,
// Success, Warning.
std::span<const HapticPreset> HapticPresets();
// nullptr for a name the device does not know.
const HapticPreset* FindHapticPreset(std::string_view name);

}  // namespace rb
