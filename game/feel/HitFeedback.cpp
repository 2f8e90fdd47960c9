/*
 * Turns the feel signals into sounds, a camera punch and a hitstop. While enabled it listens to
 * four static events; a player's shot makes it listen to that bullet as well, so the tick sounds
 * when the bullet hits. Sounds need a current SoundBoard, while the punch and the hitstop need the
 * tuning, their own switch in it and reduced motion turned off.
 */
#include "game/feel/HitFeedback.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/combat/Bullet.h"
#include "game/feel/CameraKick.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/FeelSignals.h"
#include "game/feel/SoundBoard.h"
#include "game/feel/TimeHolds.h"

namespace rb {

namespace {
const ComponentRegistration<HitFeedback> kRegistration{"HitFeedback"};
}

void HitFeedback::Fields(FieldVisitor& v) { v("_tuning", _tuning, Required{}); }

void HitFeedback::OnEnable() {
    FeelSignals::PlayerShot.Add(this, &HitFeedback::OnPlayerShot);
    FeelSignals::EnemyKilled.Add(this, &HitFeedback::OnEnemyKilled);
    FeelSignals::PlayerDamaged.Add(this, &HitFeedback::OnPlayerDamaged);
    FeelSignals::CarExploded.Add(this, &HitFeedback::OnCarExploded);
}

// Mirrors OnEnable: each signal added there is removed here, since the events are static and
// outlast any one scene.
void HitFeedback::OnDisable() {
    FeelSignals::PlayerShot.Remove(this, &HitFeedback::OnPlayerShot);
    FeelSignals::EnemyKilled.Remove(this, &HitFeedback::OnEnemyKilled);
    FeelSignals::PlayerDamaged.Remove(this, &HitFeedback::OnPlayerDamaged);
    FeelSignals::CarExploded.Remove(this, &HitFeedback::OnCarExploded);
}

// The bullet drops its handlers when it goes back to its pool, so each shot is heard once at most.
void HitFeedback::OnPlayerShot(Bullet& bullet) { bullet.OnHitDamageable.Add(this, &HitFeedback::OnBulletHit); }

void HitFeedback::OnBulletHit(Bullet& bullet, BulletHitEventArgs) {
    // Unsubscribes at the first hit, so a bullet that goes on to hit something else ticks once.
    bullet.OnHitDamageable.Remove(this, &HitFeedback::OnBulletHit);
    if (SoundBoard* board = SoundBoard::Current()) board->Play(FeelCue::HitTick);
}

void HitFeedback::OnEnemyKilled(BulletType kind) {
    if (SoundBoard* board = SoundBoard::Current())
        board->Play(kind == BulletType::Headshot ? FeelCue::HeadShot : FeelCue::KillConfirm);
}

void HitFeedback::OnPlayerDamaged(int, BulletType) {
    // The setting is read at each hit, so switching reduced motion takes effect from the next one.
    if (!_tuning || !_tuning->CameraPunch || FeelSettings::Get(FeelSetting::ReduceMotion) >= 0.5f) return;
    scene().System<CameraKick>().Punch(_tuning->PunchOffset, _tuning->PunchSeconds, _tuning->PunchVibrato);
}

void HitFeedback::OnCarExploded(Vector3 position) {
    // Played before the checks below, so the explosion is heard even with the hitstop off or
    // motion reduced.
    if (SoundBoard* board = SoundBoard::Current()) board->PlayAt(FeelCue::Explosion, position);
    if (!_tuning || !_tuning->HitStop || FeelSettings::Get(FeelSetting::ReduceMotion) >= 0.5f) return;
    scene().System<TimeHolds>().HitStop(_tuning->HitStopSeconds, _tuning->HitStopTimeScale);
}

}  // namespace rb
