/*
 * Runs a pooled bullet's flight from Shoot to ReturnToPool. A flight ends either through the
 * WaitShootTime countdown or through ReactOnInteraction, which cancels that countdown and
 * schedules its own return. Derived classes supply the launch, the reaction and the damage.
 */
#include "game/combat/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/TrailParticle.h"
#include "game/core/Helper.h"

namespace rb {

void Bullet::Fields(FieldVisitor& v) {
    v("trailParticle", trailParticle);
}

void Bullet::Init(std::shared_ptr<BulletData> data, BulletPool& bulletPool) {
    _bulletData = std::move(data);
    _bulletPool = bulletPool;
}

void Bullet::SetReturnAction(ReturnAction returnAction) { _returnToPool = std::move(returnAction); }

// The pool callback comes last, so the bullet is already quiet and without hit handlers when the
// pool gets it back.
void Bullet::ReturnToPool() {
    if (trailParticle) trailParticle->Stop();
    StopAllSequences();
    _waitShootTimeRoutine = {};
    OnHitDamageable.Clear();
    if (_returnToPool) _returnToPool(*this);
}

void Bullet::Shoot(const Vector3& spawnPoint, const Vector3& targetPosition) {
    ResetBulletState(spawnPoint, targetPosition);
    if (_waitShootTimeRoutine) StopSequence(_waitShootTimeRoutine);
    _waitShootTimeRoutine = {};
    if (trailParticle) trailParticle->Play();
    // The countdown starts before the launch, so that a launch that hits at once finds it running
    // and can stop it.
    _waitShootTimeRoutine = StartSequence(WaitShootTime());
    LaunchBullet();
}

void Bullet::ResetBulletState(const Vector3& spawnPoint, const Vector3& targetPosition) {
    Transform& t = transform();
    t.SetLocalPosition(Vector3(0.0f));
    t.SetLocalRotation(Quaternion(1, 0, 0, 0));
    t.SetPosition(spawnPoint);
    t.LookAt(targetPosition, math::kUp);
    // Read after LookAt, which has just turned the forward axis towards the target.
    _direction = t.forward();
    _makeDamage = false;
}

void Bullet::ReactOnInteraction(GameObject* interactedObject, const Vector3& interactionPoint,
                                const Vector3& interactionNormal, float returnToPoolDelay) {
    if (_makeDamage) return;
    // Set before the reaction and the damage, so a hit reported from within them is ignored; only
    // the next Shoot clears it.
    _makeDamage = true;
    if (_waitShootTimeRoutine) StopSequence(_waitShootTimeRoutine);
    _waitShootTimeRoutine = {};
    PlayReaction(interactionPoint, interactionNormal, interactedObject ? interactedObject->layer() : 0);
    TryMakeDamage(interactedObject);
    // A delayed call, not a sequence: the bullet's own sequences (a ricochet, a blast) may be
    // stopped, the return must still come.
    Invoke(returnToPoolDelay, [this] { ReturnToPool(); });
}

Sequence Bullet::WaitShootTime() {
    // Without settings the wait is zero seconds.
    co_await Helper::GetWait(_bulletData ? _bulletData->FlyTime : 0.0f);
    _waitShootTimeRoutine = {};
    ReturnToPool();
}

}  // namespace rb
