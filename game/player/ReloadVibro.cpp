/*
 * Plays a light haptic when an animation clip fires the event name registered below, which has to
 * match the name in the clip.
 */
#include "game/player/ReloadVibro.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "game/core/MyVibration.h"

namespace rb {

namespace {
const ComponentRegistration<ReloadVibro> kRegistration{"ReloadVibro"};
const AnimationEventMethod<ReloadVibro> kPlayVibro{"PlayVibro", &ReloadVibro::PlayVibro};
}  // namespace

void ReloadVibro::PlayVibro() { MyVibration::Haptic(MyHapticTypes::LightImpact); }

}  // namespace rb
