#pragma once
// Integer hit points of the player or a soldier. The owner finds it among its own components,
// initialises it from its character settings and forwards its IDamageable calls to it.
#include "engine/core/Component.h"
#include "game/core/BulletType.h"

namespace rb {

class DamageTaker : public Component {
public:
    int CurrentHitPoints() const { return _currentHitPoints; }
    int MaxHitPoints() const { return _maxHitPoints; }
    bool IsAlive() const { return _currentHitPoints > 0; }

    virtual void Init(int hitPoints);
    // Subtracts while alive, with no lower clamp: an overkill leaves a negative value. Hits on a
    // dead owner change nothing.
    virtual void TakeDamage(int damage, BulletType type);
    void RestoreHp();

private:
    int _currentHitPoints = 0;
    int _maxHitPoints = 0;
};

}  // namespace rb
