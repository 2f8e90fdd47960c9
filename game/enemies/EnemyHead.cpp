/*
 * Drops explosive hits before anything is raised; another hit of 10 goes out as 30, its bullet
 * type replaced by Headshot.
 */
#include "game/enemies/EnemyHead.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyHead> kRegistration{"EnemyHead"};
}

void EnemyHead::TakeDamage(int damage, BulletType bulletType) {
    if (bulletType == BulletType::Explosive) return;
    OnTakeDamage.Raise(damage * kDamageMultiplier, BulletType::Headshot);
}

}  // namespace rb
