#pragma once
// Where the run tells the game's feel what happened: the combat loop and the level raise these
// (one line each, at the point named), FeelHooks raises those the game already tells through its
// own events, and the sounds, the camera punch, the hitstop and the level's statistics listen. Nothing of the core game listens here, so raising them changes nothing the
// rules define; with no feel in the scene nobody hears them.
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "game/core/BulletType.h"

namespace rb {

class Bullet;

struct FeelSignals {
    FeelSignals() = delete;

    // The player fired (the firing state, GunBlazeState): raised with the bullet the weapon's
    // TryShoot returned. The listeners hear that bullet's damaging hit through its OnHitDamageable.
    static inline Event<Bullet&> PlayerShot;
    // A soldier or a boss vehicle died (FeelHooks hears their OnDeath, as the kill recorder does),
    // with the killing kind: Headshot for a head shot.
    static inline Event<BulletType> EnemyKilled;
    // A hit reached the living player (Player::TakeDamage); a soldier's shot meant to miss never
    // gets there, and a hit on the fallen player is not raised.
    static inline Event<int, BulletType> PlayerDamaged;
    // A road car blew up (FeelHooks hears its OnDeath), at this point of the world.
    static inline Event<Vector3> CarExploded;
    // The run of a level began (Level::StartGameProcess) and ended, won or lost (the moment the
    // level decides it, before the windows' delay).
    static inline Event<> LevelStarted;
    static inline Event<bool> LevelEnded;
};

}  // namespace rb
