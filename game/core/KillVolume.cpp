/*
 * Registers the marker by name and gives it no behaviour.
 */
#include "game/core/KillVolume.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<KillVolume> kRegistration{"KillVolume"};
}

}  // namespace rb
