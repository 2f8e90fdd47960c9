#pragma once
// A gun: the clip and reserve of one BulletData, shots taken from the level's BulletPool towards a
// target point, one wait at a time between shots or for a reload, spread and a recoil punch of the
// hands for the player, and events for every change of ammunition. The player's hands and the
// shooting soldiers carry one.
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/combat/BulletData.h"

namespace rb {

class Bullet;
class BulletPool;
class ParticleSystem;
class PlayerAim;

class Weapon : public Component {
public:
    // The spread vector moves the aim point this many times its own size.
    static constexpr float kSpreadToAim = 3.0f;
    // The recoil punch lasts this share of the delay between shots, so it is over before the next.
    static constexpr float kPunchShareOfDelay = 0.75f;
    static constexpr int kPunchVibrato = 5;
    static constexpr float kPunchElasticity = 1.0f;

    // (bullets in the clip, bullets in reserve, infinite). An infinite weapon's clip count goes
    // below zero once everything is spent, and is reported so.
    Event<int, int, bool> OnChangeBulletAmount;
    // The very last bullet of a weapon without infinite bullets was fired.
    Event<> OnBulletsEnd;

    // The weapon's settings; the player's hands and the soldiers hand them over in Init.
    std::shared_ptr<BulletData> _bulletData;

    void Fields(FieldVisitor& v) override;

    // Full clip, reserve of BulletsForOneLevel: the weapon's state at the start of a level.
    void Init(std::shared_ptr<BulletData> bulletData, BulletPool& bulletPool);

    // One bullet towards `target` unless a wait runs or the weapon is out for good; with
    // `addSpread` the aim wanders with the burst's length and the hands punch back.
    Bullet* TryShoot(const Vector3& target, bool addSpread);
    // The player's shot: the same, and the aim hears what the bullet damages.
    Bullet* TryShoot(const Vector3& target, PlayerAim& playerAim, bool addSpread);

    // Marks the start of a burst: the spread grows with the time since.
    void SetStartShootTime();
    // A reload of ReloadTime from now, replacing any wait that runs.
    void ManualReload();
    // Starts a ReloadTime wait without touching the flags.
    void ContinueReloading();
    // A full clip (the reserve is left as it is), reported.
    void ChangeWeaponStats();
    // Replaces the settings only.
    void SetBulletData(std::shared_ptr<BulletData> bulletData) { _bulletData = std::move(bulletData); }

    // Stops the flash emitting and lets its particles finish (a soldier calls it when it dies).
    virtual void StopMuzzleFlash();

    bool IsWaitNextBullet() const { return _isWaitNextBullet; }
    bool IsReloading() const { return _isReloading; }
    bool NoBullets() const { return _noBullets; }
    bool CanBeReloaded() const { return _bulletsInBackPack > 0; }
    bool IsFull() const { return _bulletData && _bulletsBeforeReload >= _bulletData->BulletsInOneClip; }

    int bulletsBeforeReload() const { return _bulletsBeforeReload; }
    int bulletsInBackPack() const { return _bulletsInBackPack; }
    float shootStartTime() const { return _shootStartTime; }
    BulletPool* pool() const { return _pool.Get(); }
    ParticleSystem* muzzleFlash() const { return _muzzleFlash.Get(); }

protected:
    virtual Vector3 GetSpawnPoint();
    virtual void PlayMuzzleFlash();
    // Ends every flash the weapon plays and clears what it emitted: the end of every wait.
    virtual void ClearMuzzleFlash();
    // Leaving the active hierarchy ends the wait without its end, and the flags would hold the
    // weapon for good: coming back puts them right (a shot's delay goes on to its end, a reload
    // that was cut off runs again in full, since it moved no bullets).
    void OnEnable() override;

private:
    static constexpr double kNoFlashStop = std::numeric_limits<double>::infinity();

    // The aim point for this shot; with spread, also the hands' recoil.
    // The spread comes from the fired bullet's own settings (those of its pool).
    Vector3 AimWithSpread(const Bullet& bullet, const Vector3& target);
    // The one wait between shots or for a reload: a new one replaces the one that runs, so a
    // reload asked for during a shot's delay lasts its full ReloadTime; the flash still ends when
    // the shot's delay would have, not after the reload.
    void StartWait(float seconds);
    Sequence Wait(float seconds);
    // The rest of the wait that ends at _waitEndsAt, after the flash stop a replaced or cut-off wait
    // still owes, at that wait's own end.
    Sequence WaitUntilEnd();
    // The end of a wait: the flash ends, a reload refills the clip, the weapon is ready.
    void FinishWait();
    double Now() const;
    float SecondsUntil(double time) const;

    Ref<Transform> _bulletSpawnPoint;
    Ref<ParticleSystem> _muzzleFlash;
    Ref<Transform> _handsTransform;
    Ref<BulletPool> _pool;
    float _shootStartTime = 0.0f;
    int _bulletsBeforeReload = 0;
    int _bulletsInBackPack = 0;
    bool _isWaitNextBullet = false;
    bool _isReloading = false;
    bool _noBullets = false;
    SequenceHandle _waitRoutine;
    double _waitEndsAt = 0.0;            // game time at which the running (or cut-off) wait ends
    double _flashStopAt = kNoFlashStop;  // a flash stop owed by a wait that did not reach its end
};

}  // namespace rb
