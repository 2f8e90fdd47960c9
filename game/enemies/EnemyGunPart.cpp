/*
 * Halves a hit in float and casts back to int before raising it: 5 becomes 2, 1 becomes 0.
 */
#include "game/enemies/EnemyGunPart.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyGunPart> kRegistration{"EnemyGunPart"};
}

void EnemyGunPart::TakeDamage(int damage, BulletType bulletType) {
    OnTakeDamage.Raise(static_cast<int>(static_cast<float>(damage) * kDamageFactor), bulletType);
}

}  // namespace rb
