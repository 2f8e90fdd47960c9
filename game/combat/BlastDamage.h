#pragma once
// What a blast does, for a shell and an exploding barrel alike: every damageable collider within
// the radius on the mask takes the damage once (no fall-off; a target with several colliders in
// range is hit once per collider), up to `Slots` colliders, the rest spared. The result array
// lives on the stack: a blast allocates nothing.
#include <array>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/BulletType.h"
#include "game/core/IDamageable.h"

namespace rb {

// Colliders at or below `spared` (a barrel's own) are left alone. Returns the last target
// damaged, or null when nothing was.
template <std::size_t Slots>
IDamageable* DamageInSphere(const Vector3& center, float radius, LayerMask mask, int damage, BulletType type,
                            const Transform* spared = nullptr) {
    std::array<Collider*, Slots> colliders{};
    const int found = Physics::OverlapSphereNonAlloc(center, radius, colliders, mask);
    IDamageable* last = nullptr;
    for (int i = 0; i < found; ++i) {
        Collider* collider = colliders[static_cast<std::size_t>(i)];
        if (!collider) continue;
        if (spared && collider->transform().IsChildOf(*spared)) continue;
        if (IDamageable* target = collider->gameObject().GetComponent<IDamageable>()) {
            target->TakeDamage(damage, type);
            last = target;
        }
    }
    return last;
}

}  // namespace rb
