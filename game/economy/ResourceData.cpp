#include "game/economy/ResourceData.h"

#include "engine/content/AssetRegistry.h"

namespace rb {

namespace {
const AssetRegistration<ResourceData> kRegistration{"ResourceData"};
}

}  // namespace rb
