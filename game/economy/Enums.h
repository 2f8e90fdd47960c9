#pragma once
// The game's currencies. A member's name is part of its balance's store key ("IntDataValue Money"),
// so the names never change.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Fields.h"

namespace rb {

struct Enums {
    Enums() = delete;

    enum class ResourceType : int32_t {
        Money = 0,
        Resource2 = 1,
        Resource3 = 2,
    };
};

inline constexpr Enums::ResourceType kAllResourceTypes[] = {
    Enums::ResourceType::Money, Enums::ResourceType::Resource2, Enums::ResourceType::Resource3};

inline constexpr EnumEntry kResourceTypeEntries[] = {{0, "Money"}, {1, "Resource2"}, {2, "Resource3"}};

inline std::span<const EnumEntry> EnumEntriesOf(Enums::ResourceType) { return kResourceTypeEntries; }

// The member's name: "Money", "Resource2", "Resource3".
inline std::string_view NameOf(Enums::ResourceType type) {
    for (const EnumEntry& e : kResourceTypeEntries)
        if (e.value == static_cast<int64_t>(type)) return e.name;
    return {};
}

}  // namespace rb
