#pragma once
// Everything that can be shot: the player, soldiers, road cars, their parts and destructible props.
// A hit is an amount and a BulletType; acceptance and death are told through the two events.
#include "engine/event/Event.h"
#include "game/core/BulletType.h"

namespace rb {

class IDamageable {
public:
    virtual ~IDamageable() = default;

    // Raised when the object accepts a hit.
    Event<int, BulletType> OnTakeDamage;
    // Raised once, when the hit points reach zero or below: the object itself and the kind of the
    // killing hit (or the object's own death kind).
    Event<IDamageable&, BulletType> OnDeath;

    virtual int MaxHitPoints() const = 0;
    // May be negative after an overkill.
    virtual int CurrentHitPoints() const = 0;
    virtual bool IsAlive() const = 0;
    virtual void TakeDamage(int damage, BulletType type) = 0;

protected:
    IDamageable() = default;
    IDamageable(const IDamageable&) = delete;
    IDamageable& operator=(const IDamageable&) = delete;
};

}  // namespace rb
