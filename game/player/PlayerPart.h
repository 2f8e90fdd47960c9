#pragma once
// A hit zone of the player's body (left, right, down or the middle). It keeps no hit points: every
// hit goes on to the player as the zone's side, whatever the bullet was, which is what lets the
// damage indicator point at where the shot came from.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IDamageableChild.h"

namespace rb {

class PlayerPart : public Component, public IDamageableChild {
public:
    void Fields(FieldVisitor& v) override;

    // A zone keeps nothing of its own: 0, 0 and dead.
    int MaxHitPoints() const override { return 0; }
    int CurrentHitPoints() const override { return 0; }
    bool IsAlive() const override { return false; }

    // Passes the hit on to the player with the kind replaced by the zone's side.
    void TakeDamage(int damage, BulletType type) override;

    IDamageable* Parent() const override { return _parent.Get(); }
    PlayerPart& SetParent(IDamageable& parent) override;

    BulletType side() const { return _side; }

private:
    BulletType _side = BulletType::Rifle;  // Left, Right or Down; any other kind is the middle
    Ref<IDamageable> _parent;
};

}  // namespace rb
