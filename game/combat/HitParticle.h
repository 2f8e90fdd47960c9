#pragma once
// A pooled hit effect (sparks, blood, an explosion): played at a point, it returns itself to its
// pool once its particle effect's main duration has passed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IPoolable.h"

namespace rb {

class ParticleSystem;

class HitParticle final : public Component, public IPoolable<HitParticle> {
public:
    // Moves the effect there, plays it (children included) and returns it after its duration.
    void PlayAtPoint(const Vector3& position);
    void SetReturnAction(ReturnAction returnAction) override;
    void ReturnToPool() override;
    // Stops the effect and clears what it emitted, children included.
    void StopPlaying();

    ParticleSystem* particle() const { return _hit.Get(); }

private:
    void Awake() override;
    Sequence ReturnAfter(float seconds);

    Ref<ParticleSystem> _hit;  // on the same object, found on creation
    ReturnAction _returnToPool;
};

}  // namespace rb
