#pragma once
// The kind of a hit, and the identity of a player weapon: it travels from a weapon's settings
// through body parts (which may turn it into a head shot or a side) to the owner's death.
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class BulletType : int32_t {
    Rifle = 0,
    MachineGun = 1,
    Explosive = 2,
    EnemyBullet = 3,
    Headshot = 4,
    Left = 5,
    Right = 6,
    Down = 7,
    Boss = 8,
    BossCar = 9,
};

inline constexpr EnumEntry kBulletTypeEntries[] = {
    {0, "Rifle"}, {1, "MachineGun"}, {2, "Explosive"}, {3, "EnemyBullet"}, {4, "Headshot"},
    {5, "Left"},  {6, "Right"},      {7, "Down"},      {8, "Boss"},        {9, "BossCar"},
};

inline std::span<const EnumEntry> EnumEntriesOf(BulletType) { return kBulletTypeEntries; }

}  // namespace rb
