#pragma once
// A prop that explodes on the first hit that reaches it, broken or not (a barrel): it damages
// every damageable collider within its radius, which sets off other such props in turn, each once.
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "game/combat/DestructableObject.h"

namespace rb {

class ParticleSystem;

class ExplodeObject final : public DestructableObject {
public:
    // Colliders one blast can reach.
    static constexpr int kBlastSlots = 20;

    void Fields(FieldVisitor& v) override;

    void TakeDamage(int damage, BulletType bulletType) override;

    bool exploded() const { return _exploded; }

private:
    void Explode();

    LayerMask _layerMask = LayerMask::None();
    Ref<ParticleSystem> _explodeParticles;
    int _damage = 100;
    bool _exploded = false;
};

}  // namespace rb
