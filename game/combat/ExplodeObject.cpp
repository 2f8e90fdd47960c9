#include "game/combat/ExplodeObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/BlastDamage.h"

namespace rb {

namespace {
const ComponentRegistration<ExplodeObject> kRegistration{"ExplodeObject"};
}

void ExplodeObject::Fields(FieldVisitor& v) {
    DestructableObject::Fields(v);
    v("_layerMask", _layerMask);
    v("_explodeParticles", _explodeParticles);
    v("_damage", _damage);
}

void ExplodeObject::TakeDamage(int damage, BulletType bulletType) {
    DestructableObject::TakeDamage(damage, bulletType);
    if (_exploded) return;
    // Before the blast: props around it that hit this one back find it exploded.
    _exploded = true;
    Explode();
}

void ExplodeObject::Explode() {
    if (_explodeParticles) _explodeParticles->Play();
    // A barrel still standing after its first hit must not blow itself apart with its own blast:
    // its own colliders are spared. Other barrels in range explode in turn, from inside this call.
    DamageInSphere<kBlastSlots>(transform().position(), _radius, _layerMask, _damage, BulletType::Explosive,
                                &transform());
}

}  // namespace rb
