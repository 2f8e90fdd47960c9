/*
 * Names the explosion's fields for a visitor, with zero as the minimum radius and power.
 */
#include "game/road/Explosion.h"

#include "engine/render/ParticleSystem.h"

namespace rb {

void Explosion::Fields(FieldVisitor& v) {
    v("Radius", Radius, Min{0.0f});
    v("Power", Power, Min{0.0f});
    v("Particles", Particles);
    v("DestroyColor", DestroyColor);
}

}  // namespace rb
