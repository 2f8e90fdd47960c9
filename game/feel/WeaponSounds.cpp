#include "game/feel/WeaponSounds.h"

#include "engine/core/ComponentRegistry.h"
#include "game/combat/Weapon.h"
#include "game/feel/SoundBoard.h"

namespace rb {

namespace {
const ComponentRegistration<WeaponSounds> kRegistration{"WeaponSounds"};
}

void WeaponSounds::Fields(FieldVisitor& v) { v("_weapon", _weapon); }

void WeaponSounds::Awake() {
    if (!_weapon) _weapon = GetComponent<Weapon>();
}

void WeaponSounds::OnEnable() {
    if (!_weapon) return;
    _weapon->OnChangeBulletAmount.Add(this, &WeaponSounds::OnAmount);
    _weapon->OnBulletsEnd.Add(this, &WeaponSounds::OnEnd);
    _wasReloading = _weapon->IsReloading();
}

void WeaponSounds::OnDisable() {
    if (!_weapon) return;
    _weapon->OnChangeBulletAmount.Remove(this, &WeaponSounds::OnAmount);
    _weapon->OnBulletsEnd.Remove(this, &WeaponSounds::OnEnd);
}

bool WeaponSounds::IsEnemyGun() const {
    const auto& data = _weapon->_bulletData;
    return data && ShotCueOf(data->Type) == FeelCue::ShotEnemy;
}

// The gun reports its bullets after every shot, every reload and every refill. A shot is the report
// made while the gun waits for its next bullet, with a clip that is no longer full, and not the end
// of a reload (which reports with bullets back in the clip). Nothing is remembered from before, so a
// level's new clip (set without a report) cannot hide the first shot.
void WeaponSounds::OnAmount(int clip, int, bool) {
    const auto& data = _weapon->_bulletData;
    if (!data || !_weapon->IsWaitNextBullet() || clip >= data->BulletsInOneClip) return;
    if (_weapon->IsReloading() && clip > 0) return;
    SoundBoard* board = SoundBoard::Current();
    if (!board) return;
    const FeelCue cue = ShotCueOf(data->Type);
    if (IsEnemyGun()) board->PlayAt(cue, transform().position());
    else board->Play(cue);
}

void WeaponSounds::OnEnd() {
    if (SoundBoard* board = SoundBoard::Current(); board && !IsEnemyGun()) board->Play(FeelCue::EmptyClip);
}

// Heard the frame a reload begins, whichever way it began (the last bullet of a clip, or a press).
void WeaponSounds::LateUpdate() {
    if (!_weapon) return;
    const bool reloading = _weapon->IsReloading();
    if (reloading && !_wasReloading) {
        if (SoundBoard* board = SoundBoard::Current()) {
            if (IsEnemyGun()) board->PlayAt(FeelCue::Reload, transform().position());
            else board->Play(FeelCue::Reload);
        }
    }
    _wasReloading = reloading;
}

}  // namespace rb
