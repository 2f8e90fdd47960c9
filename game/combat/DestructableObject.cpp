#include "game/combat/DestructableObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Helper.h"

namespace rb {

namespace {
const ComponentRegistration<DestructableObject> kRegistration{"DestructableObject"};
}

void DestructableObject::Fields(FieldVisitor& v) {
    v("_collider", _collider);
    v("_wholeObject", _wholeObject);
    v("_destructedObject", _destructedObject);
    v("_destructedObjectParts", _destructedObjectParts);
    v("_force", _force);
    v("_radius", _radius, Min{0.0f});
    v("_hitPoints", _hitPoints);
}

void DestructableObject::TakeDamage(int damage, BulletType bulletType) {
    if (_hitPoints <= 0) return;
    _hitPoints -= damage;
    OnTakeDamage.Raise(damage, bulletType);
    // Read again: a listener may have dealt more damage from inside the event. If that nested hit
    // already broke the prop, this one must not break it again (the pieces would be pushed twice).
    if (_hitPoints > 0 || _broken) return;
    Break();
}

void DestructableObject::Break() {
    _broken = true;
    if (_destructedObject) _destructedObject->SetActive(true);
    if (_wholeObject) _wholeObject->SetActive(false);
    if (_collider) _collider->SetEnabled(false);
    const Vector3 center = transform().position();
    for (const Ref<Rigidbody>& piece : _destructedObjectParts) {
        if (!piece) continue;
        piece->SetKinematic(false);
        piece->AddExplosionImpulse(_force, center, _radius, 0.0f);
    }
    StartSequence(RemovePieces());
}

Sequence DestructableObject::RemovePieces() {
    co_await Helper::GetWait(kPiecesLifetime);
    for (const Ref<Rigidbody>& piece : _destructedObjectParts)
        if (piece) Destroy(piece->gameObject());
}

}  // namespace rb
