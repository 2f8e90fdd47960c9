#include "engine/services/HapticPresets.h"

#include <array>

namespace rb {

namespace {

// Impacts differ in weight (how hard the low motor pulls) and sharpness (the high motor); the
// notification pulses (failure, success, warning) are longer so they read as messages, not hits.
constexpr std::array kPresets = {
    HapticPreset{"Light impact", 0.10f, 0.35f, 25},
    HapticPreset{"Medium impact", 0.35f, 0.55f, 40},
    HapticPreset{"Heavy impact", 0.80f, 0.80f, 60},
    HapticPreset{"Rigid impact", 0.20f, 1.00f, 30},
    HapticPreset{"Soft impact", 0.50f, 0.15f, 50},
    HapticPreset{"Selection", 0.00f, 0.25f, 15},
    HapticPreset{"Failure", 0.90f, 0.60f, 300},
    HapticPreset{"Success", 0.30f, 0.60f, 150},
    HapticPreset{"Warning", 0.60f, 0.40f, 200},
};

}  // namespace

std::span<const HapticPreset> HapticPresets() { return kPresets; }

const HapticPreset* FindHapticPreset(std::string_view name) {
    for (const HapticPreset& preset : kPresets)
        if (preset.name == name) return &preset;
    return nullptr;
}

}  // namespace rb
