#pragma once
// What makes a helicopter look airborne while it rides the road as a car: the rotor spins, and the
// body bobs below and above its resting height, turning toward a random point of interest at every
// bob. All of it stops, and the rotor's and the ground's effects fade out, when the helicopter dies.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/BulletType.h"

namespace rb {

class IDamageable;
class ParticleSystem;
class RoadCar;

class HelicopterAdditionalAnimations final : public Component {
public:
    // The turn toward a bob's point takes this share of the bob, so the body settles facing it
    // before the next bob picks a new one.
    static constexpr float kLookAtShare = 0.9f;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // --- for tests: whether the rotor and the bob are still going (they stop for good at death) ---
    bool IsRotorSpinning() const { return _bladeRotationRoutine.IsRunning(); }
    bool IsBobbing() const { return _wiggleRoutine.IsRunning(); }

private:
    void Start() override;
    void OnDestroy() override;

    Sequence SpinBlade();
    Sequence Wiggle();
    void TurnToRandomTarget(Transform& body);
    void StopAnimations(IDamageable& helicopter, BulletType kind);

    Ref<Transform> _blade;
    Ref<Transform> _helicopterBase;
    std::vector<Ref<Transform>> _lookAtTargets;
    float _rotationSpeed = 0.0f;
    float _wiggleTimer = 1.0f;
    Vector2 _wiggleAmplitudeY{0.0f, 0.0f};
    Ref<RoadCar> _helicopter;
    Ref<ParticleSystem> _bladesParticle;
    Ref<ParticleSystem> _groundParticle;

    SequenceHandle _wiggleRoutine;
    SequenceHandle _bladeRotationRoutine;
};

}  // namespace rb
