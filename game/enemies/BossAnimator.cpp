/*
 * Registers the animator under its name; its empty methods are inline.
 */
#include "game/enemies/BossAnimator.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<BossAnimator> kRegistration{"BossAnimator"};
}

}  // namespace rb
