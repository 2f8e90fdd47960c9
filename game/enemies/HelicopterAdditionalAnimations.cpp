#include "game/enemies/HelicopterAdditionalAnimations.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/WowExtensions.h"
#include "game/road/RoadCar.h"

namespace rb {

namespace {
const ComponentRegistration<HelicopterAdditionalAnimations> kRegistration{"HelicopterAdditionalAnimations"};
}

void HelicopterAdditionalAnimations::Fields(FieldVisitor& v) {
    v("_blade", _blade, Required{});                    // the rotor
    v("_helicopterBase", _helicopterBase, Required{});  // the body that bobs and turns
    v("_lookAtTargets", _lookAtTargets);
    v("_rotationSpeed", _rotationSpeed);                // degrees per second
    v("_wiggleTimer", _wiggleTimer, Min{0.01f});        // seconds per bob
    v("_wiggleAmplitudeY", _wiggleAmplitudeY);          // smallest and largest height of a bob
    v("_helicopter", _helicopter, Required{});
    v("_bladesParticle", _bladesParticle);
    v("_groundParticle", _groundParticle);
}

void HelicopterAdditionalAnimations::CheckContent(ContentCheck& check) const {
    // Every bob turns the body toward one of these points: with none it would never turn.
    check.NotEmpty("_lookAtTargets", _lookAtTargets);
    for (size_t i = 0; i < _lookAtTargets.size(); ++i)
        if (!_lookAtTargets[i]) check.Error("_lookAtTargets/" + std::to_string(i), "the look-at target is missing");
    if (_wiggleAmplitudeY.x > _wiggleAmplitudeY.y)
        check.Error("_wiggleAmplitudeY", "the smallest height (x) is above the largest (y)");
    // The car's own movement sets its object's local position every step and would flatten the bob.
    if (&_helicopterBase->gameObject() == &_helicopter->gameObject())
        check.Error("_helicopterBase", "the body must be an object below the helicopter's car, not the car itself");
}

void HelicopterAdditionalAnimations::Start() {
    if (!_helicopter || !_helicopter->IsAlive()) return;  // a wreck neither spins nor bobs
    _helicopter->OnDeath.Add(this, &HelicopterAdditionalAnimations::StopAnimations);
    _bladeRotationRoutine = StartSequence(SpinBlade());
    _wiggleRoutine = StartSequence(Wiggle());
}

// The subscription would end with this component anyway; the car may well outlive it.
void HelicopterAdditionalAnimations::OnDestroy() {
    if (_helicopter) _helicopter->OnDeath.Remove(this, &HelicopterAdditionalAnimations::StopAnimations);
}

// About the rotor's own up axis through its own position: the rotor stays in place on a body that
// bobs and turns under it.
Sequence HelicopterAdditionalAnimations::SpinBlade() {
    for (;;) {
        Transform* blade = _blade.Get();
        if (!blade) co_return;
        const float degrees = _rotationSpeed * scene().time().deltaTime;
        blade->SetRotation(math::AngleAxis(degrees, blade->up()) * blade->rotation());
        co_await NextFrame{};
    }
}

// Every goal is measured from the resting height, so the body swings from a point below it to one
// above it and back, never drifting away.
Sequence HelicopterAdditionalAnimations::Wiggle() {
    if (!_helicopterBase) co_return;
    const Vector3 start = _helicopterBase->localPosition();
    float sign = 1.0f;
    for (;;) {
        Transform* body = _helicopterBase.Get();
        if (!body) co_return;
        TurnToRandomTarget(*body);
        sign = -sign;  // the first bob goes down
        float percent = 0.0f;
        const float height = WowExtensions::RandomValue(_wiggleAmplitudeY);
        const Vector3 goal(start.x, start.y + height * sign, start.z);
        const Vector3 from = body->localPosition();
        while (percent < 1.0f) {
            percent += scene().time().deltaTime / _wiggleTimer;
            body->SetLocalPosition(from + (goal - from) * std::min(percent, 1.0f));
            co_await NextFrame{};
            if (!_helicopterBase) co_return;
        }
        co_await NextFrame{};  // the body rests a frame at the top or bottom of its swing
    }
}

void HelicopterAdditionalAnimations::TurnToRandomTarget(Transform& body) {
    const Ref<Transform>* target = WowExtensions::GetRandomElement(_lookAtTargets);
    if (!target || !*target) return;
    tween::LookAt(body, (*target)->position(), _wiggleTimer * kLookAtShare);
}

// A turn already under way is left to finish: the body comes to rest facing its last point.
void HelicopterAdditionalAnimations::StopAnimations(IDamageable& helicopter, BulletType) {
    helicopter.OnDeath.Remove(this, &HelicopterAdditionalAnimations::StopAnimations);
    StopSequence(_wiggleRoutine);
    StopSequence(_bladeRotationRoutine);
    // Emission ends; the dust and wash already in the air fade out on their own.
    if (_bladesParticle) _bladesParticle->Stop(true, StopBehavior::StopEmitting);
    if (_groundParticle) _groundParticle->Stop(true, StopBehavior::StopEmitting);
}

}  // namespace rb
