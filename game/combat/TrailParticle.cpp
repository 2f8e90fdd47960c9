/*
 * Drives a projectile's particle effect and trail. Either reference may be empty, and its part is
 * then skipped. Play leaves the trail alone; only Stop clears it.
 */
#include "game/combat/TrailParticle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace rb {

namespace {
const ComponentRegistration<TrailParticle> kRegistration{"TrailParticle"};
}

void TrailParticle::Fields(FieldVisitor& v) {
    v("_particle", _particle);
    v("_trail", _trail);
}

void TrailParticle::Play() {
    if (_particle) _particle->Play();
}

void TrailParticle::Stop() {
    if (_trail) _trail->Clear();
    if (_particle) _particle->Stop(true, StopBehavior::StopEmittingAndClear);
}

}  // namespace rb
