#pragma once
// The weapon in a soldier's hands: a hit on it passes on half its damage, cut toward zero.
#include "game/enemies/EnemyPart.h"

namespace rb {

class EnemyGunPart final : public EnemyPart {
public:
    static constexpr float kDamageFactor = 0.5f;

    void TakeDamage(int damage, BulletType bulletType) override;
};

}  // namespace rb
