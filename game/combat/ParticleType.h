#pragma once
// The kinds of pooled hit effect. Projectiles play Explosion and HitEnemy; the other two are pool
// keys that level content may fill.
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"

namespace rb {

enum class ParticleType : int32_t {
    Explosion = 0,
    HitGround = 1,
    HitMetal = 2,
    HitEnemy = 3,
};

inline constexpr EnumEntry kParticleTypeEntries[] = {
    {0, "Explosion"}, {1, "HitGround"}, {2, "HitMetal"}, {3, "HitEnemy"},
};

inline std::span<const EnumEntry> EnumEntriesOf(ParticleType) { return kParticleTypeEntries; }

}  // namespace rb
