/*
 * Registers the settings panel's close button, which adds nothing to MyButton.
 */
#include "game/economy/HideSettingsButton.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<HideSettingsButton> kRegistration{"HideSettingsButton"};
}

}  // namespace rb
