/*
 * Hands each hit to the parent given through SetParent, with the zone's own side in place of the
 * bullet kind; without a parent the hit is dropped.
 */
#include "game/player/PlayerPart.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerPart> kRegistration{"PlayerPart"};
}

void PlayerPart::Fields(FieldVisitor& v) { v("_side", _side); }

void PlayerPart::TakeDamage(int damage, BulletType) {
    if (IDamageable* parent = _parent.Get()) parent->TakeDamage(damage, _side);
}

PlayerPart& PlayerPart::SetParent(IDamageable& parent) {
    _parent = Ref<IDamageable>(&parent);
    return *this;
}

}  // namespace rb
