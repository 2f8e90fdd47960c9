#include "game/combat/ExplodeObject.h"

#include <array>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace rb {

namespace {
const ComponentRegistration<ExplodeObject> kRegistration{"ExplodeObject"};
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
    std::array<Collider*, kBlastSlots> colliders{};
    const int found = Physics::OverlapSphereNonAlloc(transform().position(), _radius, colliders, _layerMask);
    const Transform& self = transform();
    for (int i = 0; i < found; ++i) {
        Collider* collider = colliders[static_cast<size_t>(i)];
        if (!collider) continue;
        // A barrel still standing after its first hit must not blow itself apart with its own
        // blast: its own colliders are skipped.
        if (collider->transform().IsChildOf(self)) continue;
        if (IDamageable* target = collider->gameObject().GetComponent<IDamageable>())
            target->TakeDamage(_damage, BulletType::Explosive);
    }
}

}  // namespace rb
