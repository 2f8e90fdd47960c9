/*
 * Gives each sound cue its name for content fields and maps a weapon's bullet kind to the cue of
 * its shot.
 */
#include "game/feel/FeelCue.h"

#include <array>

namespace rb {

namespace {
// The numbers are the enumerators' values, so a cue inserted in the enum shifts those after it
// here too.
constexpr std::array kCues{
    EnumEntry{0, "ShotRifle"},  EnumEntry{1, "ShotMachineGun"}, EnumEntry{2, "ShotExplosive"},
    EnumEntry{3, "ShotEnemy"},  EnumEntry{4, "Reload"},         EnumEntry{5, "EmptyClip"},
    EnumEntry{6, "HitTick"},    EnumEntry{7, "HeadShot"},       EnumEntry{8, "KillConfirm"},
    EnumEntry{9, "Explosion"},  EnumEntry{10, "CarEngine"},     EnumEntry{11, "Rotor"},
    EnumEntry{12, "UiClick"},   EnumEntry{13, "Coin"},          EnumEntry{14, "Win"},
    EnumEntry{15, "Lose"},      EnumEntry{16, "Music"},
};
// Compares the counts alone; the order of the names has to be kept by hand.
static_assert(kCues.size() == static_cast<size_t>(FeelCue::Count));
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(FeelCue) { return kCues; }

FeelCue ShotCueOf(BulletType weapon) {
    switch (weapon) {
        case BulletType::Rifle: return FeelCue::ShotRifle;
        case BulletType::MachineGun: return FeelCue::ShotMachineGun;
        case BulletType::Explosive: return FeelCue::ShotExplosive;
        case BulletType::EnemyBullet:
        case BulletType::Boss:
        case BulletType::BossCar: return FeelCue::ShotEnemy;
        // Kinds that are no weapon of their own, such as Headshot, sound like the rifle.
        default: return FeelCue::ShotRifle;
    }
}

}  // namespace rb
