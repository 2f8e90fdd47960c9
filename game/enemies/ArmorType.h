#pragma once
// The outcomes of a soldier's armour roll.
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class ArmorType : int32_t {
    NoArmor = 0,
    FullArmor = 1,
    Helmet = 2,
    ArmorVest = 3,
};

inline constexpr EnumEntry kArmorTypeEntries[] = {
    {0, "NoArmor"}, {1, "FullArmor"}, {2, "Helmet"}, {3, "ArmorVest"},
};

inline std::span<const EnumEntry> EnumEntriesOf(ArmorType) { return kArmorTypeEntries; }

}  // namespace rb
