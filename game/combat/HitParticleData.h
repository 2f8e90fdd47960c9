#pragma once
// Settings asset: one kind of pooled hit effect, its template and how many the pool makes ahead.
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/combat/ParticleType.h"

namespace rb {

class HitParticle;

class HitParticleData final : public Asset {
public:
    void Fields(FieldVisitor& v) override;

    ParticleType Type = ParticleType::Explosion;
    // A HitParticle inside a template tree; the pool copies it.
    Ref<HitParticle> Template;
    int AmountInPool = 0;
};

}  // namespace rb
