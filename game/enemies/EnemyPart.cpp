/*
 * Relays between a collider and the soldier that owns it: damage goes out through an event, while
 * hit point queries are answered by the parent given to SetParent. The rigid body found in Awake
 * is switched between following the animation and free physics, and a part without one skips the
 * switch.
 */
#include "game/enemies/EnemyPart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyPart> kRegistration{"EnemyPart"};
}

void EnemyPart::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    // Parts ride with the animated body until death sets them free.
    if (_rigidbody) _rigidbody->SetKinematic(true);
}

int EnemyPart::MaxHitPoints() const { return _parent ? _parent->MaxHitPoints() : 0; }
int EnemyPart::CurrentHitPoints() const { return _parent ? _parent->CurrentHitPoints() : 0; }
bool EnemyPart::IsAlive() const { return _parent && _parent->IsAlive(); }

EnemyPart& EnemyPart::SetParent(IDamageable& parent) {
    _parent = Ref<IDamageable>(parent);
    return *this;
}

void EnemyPart::TakeDamage(int damage, BulletType bulletType) { OnTakeDamage.Raise(damage, bulletType); }

void EnemyPart::EnableRigidbody() {
    if (!_rigidbody) return;
    _rigidbody->SetUseGravity(true);
    _rigidbody->SetKinematic(false);
}

void EnemyPart::DisableRigidBody() {
    if (!_rigidbody) return;
    _rigidbody->SetUseGravity(false);
    _rigidbody->SetKinematic(true);
}

void EnemyPart::PlayFallOff(const Vector3& force) {
    if (!_rigidbody) return;
    _rigidbody->SetUseGravity(true);
    _rigidbody->SetKinematic(false);
    // Comes after kinematic is cleared, since a kinematic body does not respond to impulses.
    _rigidbody->AddImpulseAtPosition(force, transform().position());
}

}  // namespace rb
