/*
 * Extends the ordinary body part with a particle effect that starts at its fall-off.
 */
#include "game/road/HoodCarPart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace rb {

namespace {
const ComponentRegistration<HoodCarPart> kRegistration{"HoodCarPart"};
}

void HoodCarPart::Fields(FieldVisitor& v) {
    CarPart::Fields(v);
    v("_hoodParticles", _hoodParticles, Required{});  // the smoke of the bared engine
}

void HoodCarPart::PlayFallOff() {
    CarPart::PlayFallOff();
    // The base fall-off has already run, so a missing effect costs only the smoke.
    if (_hoodParticles) _hoodParticles->Play();
}

}  // namespace rb
