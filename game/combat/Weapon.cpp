#include "game/combat/Weapon.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletPool.h"
#include "game/core/Helper.h"
#include "game/player/PlayerAim.h"

namespace rb {

namespace {
const ComponentRegistration<Weapon> kRegistration{"Weapon"};
}

void Weapon::Fields(FieldVisitor& v) {
    v("_bulletSpawnPoint", _bulletSpawnPoint);
    v("_muzzleFlash", _muzzleFlash, Required{});  // every wait stops it
    v("_handsTransform", _handsTransform);         // the player's hands; soldiers have none
    v("_bulletData", _bulletData);
    v("_pool", _pool);
}

// A new level's weapon: out of bullets is final for one level only.
void Weapon::Init(std::shared_ptr<BulletData> bulletData, BulletPool& bulletPool) {
    _bulletData = std::move(bulletData);
    _noBullets = false;
    _pool = bulletPool;
    _bulletsBeforeReload = _bulletData ? _bulletData->BulletsInOneClip : 0;
    _bulletsInBackPack = _bulletData ? _bulletData->BulletsForOneLevel : 0;
}

Bullet* Weapon::TryShoot(const Vector3& target, bool addSpread) {
    if (_isWaitNextBullet || _noBullets) return nullptr;
    if (!_bulletData || !_pool) return nullptr;  // not set up by Init: nothing to fire
    Bullet* bullet = _pool->TakeBullet(_bulletData->Type);
    if (!bullet) return nullptr;  // the level has no pool for this weapon (logged by the pool)
    _isWaitNextBullet = true;

    const Vector3 spawn = GetSpawnPoint();
    const Vector3 aim = addSpread ? AimWithSpread(*bullet, target) : target;
    bullet->Shoot(spawn, aim);

    const BulletData& data = *_bulletData;
    float wait = data.DelayBetweenBullets;
    _bulletsBeforeReload -= 1;
    if (_bulletsBeforeReload > 0) {
        PlayMuzzleFlash();
    } else if (_bulletsInBackPack >= 1) {
        // The shot that empties the clip goes straight into the reload, without a flash.
        _isReloading = true;
        wait = data.ReloadTime;
    } else {
        _noBullets = !data.InfiniteBullets;
        if (!data.InfiniteBullets) OnBulletsEnd.Raise();
        PlayMuzzleFlash();
    }
    OnChangeBulletAmount.Raise(_bulletsBeforeReload, _bulletsInBackPack, data.InfiniteBullets);
    StartWait(wait);
    return bullet;
}

Bullet* Weapon::TryShoot(const Vector3& target, PlayerAim& playerAim, bool addSpread) {
    Bullet* bullet = TryShoot(target, addSpread);
    // The aim is held by reference: it may be gone before a slow shot lands.
    if (bullet)
        bullet->OnHitDamageable.Add(&playerAim, [aim = Ref<PlayerAim>(playerAim)](Bullet& sender, BulletHitEventArgs args) {
            if (aim) aim->FillDamageCross(sender, args);
        });
    return bullet;
}

Vector3 Weapon::AimWithSpread(const Bullet& bullet, const Vector3& target) {
    const BulletData& data = *_bulletData;
    const BulletData& fired = bullet.bulletData() ? *bullet.bulletData() : data;
    const Vector3 spread = fired.GetSpread(static_cast<float>(scene().time().time) - _shootStartTime);
    if (_handsTransform) {
        const Vector3 punch = spread * data.SpreadImpact + math::kBack * data.RecoilImpact;
        tween::PunchPosition(*_handsTransform, punch, data.DelayBetweenBullets * kPunchShareOfDelay, kPunchVibrato,
                             kPunchElasticity);
    }
    return target + spread * kSpreadToAim;
}

void Weapon::SetStartShootTime() { _shootStartTime = static_cast<float>(scene().time().time); }

void Weapon::ManualReload() {
    _isWaitNextBullet = true;
    _isReloading = true;
    ContinueReloading();
}

void Weapon::ContinueReloading() { StartWait(_bulletData ? _bulletData->ReloadTime : 0.0f); }

void Weapon::ChangeWeaponStats() {
    if (!_bulletData) return;
    _bulletsBeforeReload = _bulletData->BulletsInOneClip;
    OnChangeBulletAmount.Raise(_bulletsBeforeReload, _bulletsInBackPack, _bulletData->InfiniteBullets);
}

void Weapon::StopMuzzleFlash() {
    if (_muzzleFlash) _muzzleFlash->Stop(true, StopBehavior::StopEmitting);
}

Vector3 Weapon::GetSpawnPoint() {
    return _bulletSpawnPoint ? _bulletSpawnPoint->position() : transform().position();
}

void Weapon::PlayMuzzleFlash() {
    if (_muzzleFlash) _muzzleFlash->Play(true);
}

void Weapon::ClearMuzzleFlash() {
    if (_muzzleFlash) _muzzleFlash->Stop(true, StopBehavior::StopEmittingAndClear);
}

void Weapon::OnEnable() {
    // Ready, or only the component was switched off: its wait went on.
    if (!_isWaitNextBullet || _waitRoutine) return;
    _flashStopAt = std::min(_flashStopAt, _waitEndsAt);
    if (_isReloading) {
        // The clip is refilled only at a reload's end; the hands play the reload again with it.
        ContinueReloading();
        return;
    }
    if (_waitEndsAt > Now()) {
        _waitRoutine = StartSequence(WaitUntilEnd());
        return;
    }
    FinishWait();
}

void Weapon::StartWait(float seconds) {
    const double now = Now();
    if (_waitRoutine) _flashStopAt = std::min(_flashStopAt, _waitEndsAt);
    StopSequence(_waitRoutine);
    _waitEndsAt = now + static_cast<double>(seconds);
    _waitRoutine = StartSequence(_flashStopAt < _waitEndsAt ? WaitUntilEnd() : Wait(seconds));
}

Sequence Weapon::Wait(float seconds) {
    co_await Helper::GetWait(seconds);
    FinishWait();
}

// Durations left over are not the settings' own, so they are not cached waits.
Sequence Weapon::WaitUntilEnd() {
    if (_flashStopAt < _waitEndsAt) {
        if (_flashStopAt > Now()) co_await WaitForSeconds{SecondsUntil(_flashStopAt)};
        ClearMuzzleFlash();
        _flashStopAt = kNoFlashStop;
    }
    co_await WaitForSeconds{SecondsUntil(_waitEndsAt)};
    FinishWait();
}

void Weapon::FinishWait() {
    _flashStopAt = kNoFlashStop;
    ClearMuzzleFlash();
    if (_isReloading && _bulletData) {
        const int moved = std::min(_bulletData->BulletsInOneClip - _bulletsBeforeReload, _bulletsInBackPack);
        _bulletsBeforeReload += moved;
        _bulletsInBackPack = std::max(0, _bulletsInBackPack - moved);
        OnChangeBulletAmount.Raise(_bulletsBeforeReload, _bulletsInBackPack, _bulletData->InfiniteBullets);
    }
    _isWaitNextBullet = false;
    _isReloading = false;
}

double Weapon::Now() const { return scene().time().time; }

float Weapon::SecondsUntil(double time) const { return static_cast<float>(std::max(0.0, time - Now())); }

}  // namespace rb
