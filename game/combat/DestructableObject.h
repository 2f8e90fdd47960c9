#pragma once
// A prop bullets can break (a crate, a soldier's helmet or vest): the whole model is swapped for
// loose pieces pushed apart by a small explosion impulse and removed 6 s later. Hits after the
// break are ignored, so armour stops the bullet that breaks it. It reports hits but never a death.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IDamageable.h"

namespace rb {

class Collider;
class Rigidbody;

class DestructableObject : public Component, public IDamageable {
public:
    static constexpr float kPiecesLifetime = 6.0f;

    void Fields(FieldVisitor& v) override;

    int MaxHitPoints() const override { return 1; }
    int CurrentHitPoints() const override { return _hitPoints; }
    bool IsAlive() const override { return _hitPoints > 0; }
    // Ignored once broken; otherwise subtracts, raises OnTakeDamage, and breaks when the hit
    // points (read after the event) are gone.
    void TakeDamage(int damage, BulletType bulletType) override;

protected:
    float _radius = 1.0f;
    int _hitPoints = 1;

private:
    void Break();
    Sequence RemovePieces();

    Ref<Collider> _collider;
    Ref<GameObject> _wholeObject;
    Ref<GameObject> _destructedObject;
    std::vector<Ref<Rigidbody>> _destructedObjectParts;  // kinematic until the break
    float _force = 10.0f;
    bool _broken = false;
};

}  // namespace rb
