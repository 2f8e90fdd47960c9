#pragma once
// The haptic pulses the game asks for, from the lightest to the most insistent. When several are
// asked for in one frame the one latest in this order plays.
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class MyHapticTypes : int32_t {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    RigidImpact = 3,
    SoftImpact = 4,
    Selection = 5,
    Failure = 6,
    Success = 7,
    Warning = 8,
};

inline constexpr int kMyHapticTypesCount = 9;

inline constexpr EnumEntry kMyHapticTypesEntries[] = {
    {0, "LightImpact"}, {1, "MediumImpact"}, {2, "HeavyImpact"}, {3, "RigidImpact"}, {4, "SoftImpact"},
    {5, "Selection"},   {6, "Failure"},      {7, "Success"},     {8, "Warning"},
};

inline std::span<const EnumEntry> EnumEntriesOf(MyHapticTypes) { return kMyHapticTypesEntries; }

}  // namespace rb
