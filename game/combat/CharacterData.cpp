#include "game/combat/CharacterData.h"

#include "engine/content/AssetRegistry.h"

namespace rb {

namespace {
const AssetRegistration<CharacterData> kRegistration{"CharacterData"};
}

}  // namespace rb
