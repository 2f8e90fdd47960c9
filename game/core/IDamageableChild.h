#pragma once
// A collider-sized part of a larger damageable (a head, a wheel, the player's left side): it keeps
// no hit points and forwards its hits to the owner, possibly changing amount or kind.
#include "game/core/IDamageable.h"

namespace rb {

class IDamageableChild : public IDamageable {
public:
    // The owner that receives this part's hits; null until the owner claims the part.
    virtual IDamageable* Parent() const = 0;
    // Returns the part itself so that an owner can claim and configure a part in one expression.
    virtual IDamageableChild& SetParent(IDamageable& parent) = 0;
};

}  // namespace rb
