#pragma once
// The moments of the game that make a sound. Content says which sound each one plays (SoundCues).
#include <span>

#include "engine/core/Fields.h"
#include "game/core/BulletType.h"

namespace rb {

enum class FeelCue {
    ShotRifle, ShotMachineGun, ShotExplosive, ShotEnemy, Reload, EmptyClip, HitTick, HeadShot, KillConfirm,
    Explosion, CarEngine, Rotor, UiClick, Coin, Win, Lose, Music, Count
};
std::span<const EnumEntry> EnumEntriesOf(FeelCue);

// The shot of a weapon of this kind: the player's three guns, and every enemy gun alike.
FeelCue ShotCueOf(BulletType weapon);

}  // namespace rb
