/*
 * Registers the settings asset and lists its fields, with hit points in 0 to 900 and speed in 0 to
 * 55.
 */
#include "game/combat/CharacterData.h"

#include "engine/content/AssetRegistry.h"

namespace rb {

namespace {
const AssetRegistration<CharacterData> kRegistration{"CharacterData"};
}

void CharacterData::Fields(FieldVisitor& v) {
    v("HitPoints", HitPoints, Range{0, 900});
    v("Speed", Speed, Range{0, 55});
}

}  // namespace rb
