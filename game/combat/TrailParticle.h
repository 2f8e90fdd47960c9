#pragma once
// The visible streak of a projectile: a particle effect and a trail, started when the bullet is
// fired and wiped when it goes back to its pool (so a reused bullet never drags an old streak).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class ParticleSystem;
class TrailRenderer;

class TrailParticle final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // Starts the particle effect.
    void Play();
    // Clears the trail; stops the particle effect and clears what it emitted, children included.
    void Stop();

private:
    Ref<ParticleSystem> _particle;
    Ref<TrailRenderer> _trail;
};

}  // namespace rb
