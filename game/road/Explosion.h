#pragma once
// How a road car blows up: the push on its body parts, the effect played once and the colour the
// wreck's parts darken to. A plain record the die state keeps its own copy of.
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace rb {

class ParticleSystem;

struct Explosion {
    float Radius = 0.0f;
    float Power = 0.0f;
    Ref<ParticleSystem> Particles;
    Color DestroyColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Fields(FieldVisitor& v);
};

}  // namespace rb
