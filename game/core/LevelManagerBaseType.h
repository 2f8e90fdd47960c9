#pragma once
// How the game scene keeps its levels: as template objects created under a holder, or as scenes of
// their own loaded beside it.
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class LevelManagerBaseType : int32_t {
    Templates = 0,
    Scenes = 1,
};

inline constexpr EnumEntry kLevelManagerBaseTypeEntries[] = {{0, "Templates"}, {1, "Scenes"}};

inline std::span<const EnumEntry> EnumEntriesOf(LevelManagerBaseType) { return kLevelManagerBaseTypeEntries; }

}  // namespace rb
