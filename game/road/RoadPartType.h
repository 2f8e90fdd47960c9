#pragma once
// The kind of a road piece: a straight piece of the treadmill, or the level's one turn piece that
// carries the riders round the corner.
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class RoadPartType : int32_t {
    Forward = 0,
    Turn = 1,
};

inline constexpr EnumEntry kRoadPartTypeEntries[] = {{0, "Forward"}, {1, "Turn"}};

inline std::span<const EnumEntry> EnumEntriesOf(RoadPartType) { return kRoadPartTypeEntries; }

}  // namespace rb
