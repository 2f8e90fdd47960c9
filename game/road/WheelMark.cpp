#include "game/road/WheelMark.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace rb {

namespace {
const ComponentRegistration<WheelMark> kRegistration{"WheelMark"};
}

void WheelMark::Fields(FieldVisitor& v) {
    v("_trail", _trail, Required{});
    v("_particle", _particle, Required{});
    v("_layerMask", _layerMask);  // the layers of the road the mark is laid on
}

// Stopping clears the smoke together with the effects on its object and below it: a mark laid
// there would be wiped with the smoke instead of fading on the road.
void WheelMark::CheckContent(ContentCheck& check) const {
    if (_trail->transform().IsChildOf(_particle->transform()))
        check.Error("_trail", "the skid mark must not sit on the smoke's object or below it: clearing the smoke "
                              "would wipe the marks already laid");
}

void WheelMark::PlayTrails() {
    RaycastHit hit;
    if (_trail && Physics::Raycast(transform().position(), math::kDown, hit, kGroundDistance, _layerMask))
        _trail->SetCustomSimulationSpace(&hit.transform());
    if (_trail) _trail->Play();
    if (_particle) _particle->Play();
}

void WheelMark::StopTrail() {
    if (_particle) _particle->Stop(true, StopBehavior::StopEmittingAndClear);
    if (_trail) _trail->Stop(true, StopBehavior::StopEmitting);
}

}  // namespace rb
