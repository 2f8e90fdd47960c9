#pragma once
// A soldier's body part: the collider bullets actually hit. It keeps no hit points; it passes each
// hit on to its soldier through OnTakeDamage, and on death becomes a free rigid body.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/IDamageableChild.h"

namespace rb {

class Rigidbody;

class EnemyPart : public Component, public IDamageableChild {
public:
    // The owner's, or none (0, dead) while no owner has claimed the part.
    int MaxHitPoints() const override;
    int CurrentHitPoints() const override;
    bool IsAlive() const override;

    IDamageable* Parent() const override { return _parent.Get(); }
    EnemyPart& SetParent(IDamageable& parent) override;

    // Raises OnTakeDamage with what this part passes on: the hit unchanged.
    void TakeDamage(int damage, BulletType bulletType) override;

    // Gravity on, kinematic off: the part falls with the body.
    void EnableRigidbody();
    // Gravity off, kinematic on.
    void DisableRigidBody();
    // Frees the part and throws it with `force` applied at its position.
    void PlayFallOff(const Vector3& force);

    Rigidbody* rigidbody() const { return _rigidbody.Get(); }

protected:
    void Awake() override;

private:
    Ref<Rigidbody> _rigidbody;  // the part's own, made kinematic on creation
    Ref<IDamageable> _parent;
};

}  // namespace rb
