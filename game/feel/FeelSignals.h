#pragma once
// Where the run tells the game's feel what happened: the combat loop and the level host raise
// these (one line each, at the point named), and the sounds, the camera punch, the hitstop and the
// level's statistics listen. Nothing of the rules listens here, so raising them changes nothing the
// rules define; with no feel in the scene nobody hears them.
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "game/core/BulletType.h"

namespace rb {

class Bullet;

struct FeelSignals {
    FeelSignals() = delete;

    // The player fired: raised with the bullet Weapon::TryShoot(target, aim, spread) returned. The
    // listeners hear that bullet's damaging hit through its own OnHitDamageable.
    static inline Event<Bullet&> PlayerShot;
    // An enemy died of the player's fire (the kill recorder's OnDeath), with the killing kind:
    // Headshot for a head shot.
    static inline Event<BulletType> EnemyKilled;
    // The player accepted a hit (the player's DamageTaker OnTakeDamage).
    static inline Event<int, BulletType> PlayerDamaged;
    // A road car blew up, at this point of the world.
    static inline Event<Vector3> CarExploded;
    // The run of a level began (Level.StartGameProcess) and ended (won or lost).
    static inline Event<> LevelStarted;
    static inline Event<bool> LevelEnded;
};

}  // namespace rb
