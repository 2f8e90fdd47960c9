#pragma once
// The hood of a road car: a body part that leaves the engine smoking when it falls off.
#include "engine/core/Ref.h"
#include "game/road/CarPart.h"

namespace rb {

class ParticleSystem;

class HoodCarPart final : public CarPart {
public:
    void Fields(FieldVisitor& v) override;

    void PlayFallOff() override;

private:
    Ref<ParticleSystem> _hoodParticles;
};

}  // namespace rb
