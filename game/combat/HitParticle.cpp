/*
 * Plays an effect at a point and hands it back through the action given to SetReturnAction. With
 * no action set, the effect is still stopped after its time but goes nowhere.
 */
#include "game/combat/HitParticle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Helper.h"

namespace rb {

namespace {
const ComponentRegistration<HitParticle> kRegistration{"HitParticle"};
}

void HitParticle::Awake() { _hit = GetComponent<ParticleSystem>(); }

void HitParticle::SetReturnAction(ReturnAction returnAction) { _returnToPool = std::move(returnAction); }

void HitParticle::ReturnToPool() {
    if (_returnToPool) _returnToPool(*this);
}

void HitParticle::StopPlaying() {
    if (_hit) _hit->Stop(true, StopBehavior::StopEmittingAndClear);
}

void HitParticle::PlayAtPoint(const Vector3& position) {
    transform().SetPosition(position);
    if (_hit) _hit->Play(true);
    // Without a particle system the wait is zero, so the object still finds its way back.
    StartSequence(ReturnAfter(_hit ? _hit->duration() : 0.0f));
}

Sequence HitParticle::ReturnAfter(float seconds) {
    co_await Helper::GetWait(seconds);
    // Cleared before the return, so no leftover particles show when the effect is next taken.
    StopPlaying();
    ReturnToPool();
}

}  // namespace rb
