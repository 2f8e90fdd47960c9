/*
 * Registers the effect settings and lists their fields: Template is required, and AmountInPool may
 * be zero but not negative.
 */
#include "game/combat/HitParticleData.h"

#include "engine/content/AssetRegistry.h"
#include "game/combat/HitParticle.h"

namespace rb {

namespace {
const AssetRegistration<HitParticleData> kRegistration{"HitParticleData"};
}

void HitParticleData::Fields(FieldVisitor& v) {
    v("Type", Type);
    v("Template", Template, Required{});
    v("AmountInPool", AmountInPool, Min{0});
}

}  // namespace rb
