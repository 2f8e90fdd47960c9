#pragma once
// A soldier's head: a hit counts three times and as a head shot; explosions do not hurt it (the
// body parts around it take the blast).
#include "game/enemies/EnemyPart.h"

namespace rb {

class EnemyHead final : public EnemyPart {
public:
    static constexpr int kDamageMultiplier = 3;

    void TakeDamage(int damage, BulletType bulletType) override;
};

}  // namespace rb
