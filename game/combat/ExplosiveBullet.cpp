/*
 * Fills in the steps of Bullet for a shell moved by physics. ResetBulletState clears what the last
 * flight left behind, LaunchBullet pushes the shell along _direction, and a collision passes to
 * ReactOnInteraction. The damage waits in the Blast sequence, which runs on the shell itself.
 */
#include "game/combat/ExplosiveBullet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BlastDamage.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/core/Helper.h"
#include "game/core/IDamageable.h"
#include "game/core/MyVibration.h"

namespace rb {

namespace {
const ComponentRegistration<ExplosiveBullet> kRegistration{"ExplosiveBullet"};
}

void ExplosiveBullet::Fields(FieldVisitor& v) {
    Bullet::Fields(v);
    v("_radius", _radius, Min{0.0f});
    v("_bulletView", _bulletView);
}

void ExplosiveBullet::Awake() { _rigidbody = GetComponent<Rigidbody>(); }

void ExplosiveBullet::ResetBulletState(const Vector3& spawnPoint, const Vector3& targetPosition) {
    Bullet::ResetBulletState(spawnPoint, targetPosition);
    // The body is reused, and an impulse adds to whatever velocity is left, so old motion would
    // bend the next shot.
    if (_rigidbody) {
        _rigidbody->SetVelocity(Vector3(0.0f));
        _rigidbody->SetAngularVelocity(Vector3(0.0f));
    }
    if (_bulletView) _bulletView->SetLocalScale(Vector3(1.0f));
}

void ExplosiveBullet::LaunchBullet() {
    // An impulse is divided by the mass: with Speed 30 and a unit direction, a body of mass 2
    // leaves at 15.
    if (_rigidbody) _rigidbody->AddImpulse(_direction * bulletData()->Speed);
}

void ExplosiveBullet::OnCollisionEnter(const Collision& collision) {
    if (_rigidbody) _rigidbody->SetVelocity(Vector3(0.0f));
    // This delay of 0.45 s must stay longer than kBlastDelay, 0.25 s, so that the blast comes
    // first, with 0.2 s to spare.
    ReactOnInteraction(&collision.gameObject(), collision.point, collision.normal, kReturnToPoolDelay);
}

void ExplosiveBullet::PlayReaction(const Vector3& point, const Vector3&, int) {
    MyVibration::Haptic(MyHapticTypes::MediumImpact);
    // Only the view is shrunk and the object stays active, because Blast still has to run on it.
    // ResetBulletState restores the scale.
    if (_bulletView) _bulletView->SetLocalScale(Vector3(0.0f));
    if (BulletPool* pool = bulletPool()) pool->PlayParticle(point, ParticleType::Explosion);
}

// The object struck gets no damage of its own; it is hurt only if the blast reaches it.
void ExplosiveBullet::TryMakeDamage(GameObject*) { StartSequence(Blast()); }

Sequence ExplosiveBullet::Blast() {
    co_await Helper::GetWait(kBlastDelay);
    const BulletData& data = *bulletData();
    // Every collider on its own: a soldier with three body parts in range is hit three times.
    IDamageable* last =
        DamageInSphere<kBlastSlots>(transform().position(), _radius, data.TargetLayer, data.Damage, data.Type);
    // Raised once per blast, not per collider, with the hit points read after the damage; a blast
    // that returns no target raises nothing.
    if (last) OnHitDamageable.Raise(*this, BulletHitEventArgs(last->CurrentHitPoints(), data.Damage));
}

}  // namespace rb
