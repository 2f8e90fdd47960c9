#pragma once
// A pooled projectile fired by a weapon (the player's or a soldier's). It is taken from the
// BulletPool active, fired with Shoot, reacts to at most one hit per flight, and returns itself:
// FlyTime after Shoot when it never hit, or a fixed delay after its hit. Rifle rays and explosive
// shells derive from it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/combat/BulletHitEventArgs.h"
#include "game/core/IPoolable.h"

namespace rb {

class BulletData;
class BulletPool;
class GameObject;
class TrailParticle;

class Bullet : public Component, public IPoolable<Bullet> {
public:
    // Raised after the bullet damaged a target. The player's aim subscribes per shot; a bullet
    // going back to its pool drops every handler, so a reused bullet (an enemy's, say) never
    // reports to the previous shooter.
    Event<Bullet&, BulletHitEventArgs> OnHitDamageable;

    // The projectile's streak, set in the template.
    Ref<TrailParticle> trailParticle;

    void Fields(FieldVisitor& v) override;

    // The settings and the owning pool; the pool's factory sets both when it makes the bullet.
    void Init(std::shared_ptr<BulletData> data, BulletPool& bulletPool);
    void SetReturnAction(ReturnAction returnAction) override;
    // Wipes the streak, ends every sequence of the bullet (a flight in progress loses its hit),
    // drops the hit handlers and hands the bullet to its pool, which deactivates it.
    void ReturnToPool() override;

    // Fires from `spawnPoint` towards `targetPosition`: resets the bullet, restarts the FlyTime
    // countdown, starts the streak and launches (a rifle casts its ray now; a shell gets its push).
    void Shoot(const Vector3& spawnPoint, const Vector3& targetPosition);

    const std::shared_ptr<BulletData>& bulletData() const { return _bulletData; }
    BulletPool* bulletPool() const { return _bulletPool.Get(); }
    // The flight direction fixed by the last Shoot.
    Vector3 direction() const { return _direction; }
    // True once the bullet reacted to a hit in the current flight.
    bool hasReacted() const { return _makeDamage; }

protected:
    // Pose at the spawn point looking at the target (world up), the direction kept, no hit yet.
    virtual void ResetBulletState(const Vector3& spawnPoint, const Vector3& targetPosition);
    virtual void PlayReaction(const Vector3& point, const Vector3& normal, int layerId) = 0;
    // `interactedObject` may be null when what was hit no longer exists.
    virtual void TryMakeDamage(GameObject* interactedObject) = 0;
    virtual void LaunchBullet() = 0;

    // The one way a hit takes effect: at most once per flight it stops the FlyTime countdown,
    // plays the reaction, tries the damage and schedules the return `returnToPoolDelay` seconds
    // later, as a delayed call that stopping the bullet's sequences does not cancel.
    void ReactOnInteraction(GameObject* interactedObject, const Vector3& interactionPoint,
                            const Vector3& interactionNormal, float returnToPoolDelay);

    Ref<BulletPool> _bulletPool;
    Vector3 _direction{0.0f, 0.0f, 1.0f};

private:
    Sequence WaitShootTime();

    ReturnAction _returnToPool;
    SequenceHandle _waitShootTimeRoutine;
    bool _makeDamage = false;
    std::shared_ptr<BulletData> _bulletData;
};

}  // namespace rb
