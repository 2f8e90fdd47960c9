/*
 * Keeps hit points as unclamped integers: 5 left and a hit of 8 give -3, and later hits are
 * ignored until Init or RestoreHp.
 */
#include "game/core/DamageTaker.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<DamageTaker> kRegistration{"DamageTaker"};
}

void DamageTaker::Init(int hitPoints) {
    _currentHitPoints = hitPoints;
    _maxHitPoints = hitPoints;
}

void DamageTaker::TakeDamage(int damage, BulletType) {
    if (_currentHitPoints > 0) _currentHitPoints -= damage;
}

void DamageTaker::RestoreHp() { _currentHitPoints = _maxHitPoints; }

}  // namespace rb
