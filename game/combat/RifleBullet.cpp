/*
 * Casts one ray when the shot is launched, which settles the end point at once, and then plays the
 * shot out over frames. The flight moves the object to that point, and only a flight told to react
 * hands the hit on to the reaction. The ricochet reuses the same flight with reacting off, so it
 * can't bounce or damage again.
 */
#include "game/combat/RifleBullet.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/LayersIds.h"
#include "game/core/IDamageable.h"

namespace rb {

namespace {
const ComponentRegistration<RifleBullet> kRegistration{"RifleBullet"};
}

void RifleBullet::LaunchBullet() {
    const BulletData& data = *bulletData();
    const Vector3 origin = transform().position();
    const Vector3 forward = transform().forward();
    RaycastHit hit;
    if (Physics::Raycast(origin, forward, hit, data.ShootLength, data.TargetLayer)) {
        // What gets hurt is the body the collider moves with (a body part, a helmet with its own
        // body), or the collider's own object when it has none.
        GameObject& object = hit.rigidbody ? hit.rigidbody->gameObject() : hit.collider->gameObject();
        // The hit object is held as a Ref because it may be destroyed during the flight;
        // TryMakeDamage then gets null and does nothing.
        StartSequence(Flight(origin, hit.point, true, hit.normal, Ref<GameObject>(object)));
    } else {
        StartSequence(Flight(origin, origin + forward * data.ShootLength, false, Vector3(0.0f), nullptr));
    }
}

Sequence RifleBullet::Flight(Vector3 start, Vector3 end, bool react, Vector3 normal, Ref<GameObject> object) {
    co_await NextFrame{};
    const float distance = glm::length(start - end);
    float remaining = distance;
    while (remaining > 0.0f) {
        // A flight of zero length never enters the loop, so this division is by a positive
        // distance. With distance 10 and 2 covered per frame, t runs 0, 0.2, 0.4, 0.6, 0.8.
        const float t = std::clamp(1.0f - remaining / distance, 0.0f, 1.0f);
        transform().SetPosition(start + (end - start) * t);
        remaining -= bulletData()->Speed * scene().time().deltaTime;
        co_await NextFrame{};
    }
    // The loop stops short of the end, so the exact point is set here before the hit takes effect.
    transform().SetPosition(end);
    if (react) ReactOnInteraction(object.Get(), end, normal, kReturnToPoolDelay);
}

void RifleBullet::PlayReaction(const Vector3& point, const Vector3& normal, int layerId) {
    const BulletData& data = *bulletData();
    if (data.Type == BulletType::EnemyBullet) return;
    if (BulletPool* pool = bulletPool()) pool->PlayParticle(point, ParticleType::HitEnemy);
    if (layerId == LayersIds::Enemy) return;
    const Vector3 reflected = math::Reflect(_direction, normal);
    const Vector3 spread = data.GetSpread(kRicochetSpreadTime);
    const float length = data.ShootLength * data.BouncePower;
    const Vector3 from = transform().position();
    StartSequence(Flight(from, from + (reflected + spread) * length, false, Vector3(0.0f), nullptr));
}

void RifleBullet::TryMakeDamage(GameObject* interactedObject) {
    if (!interactedObject) return;
    IDamageable* target = interactedObject->GetComponent<IDamageable>();
    if (!target) return;
    const int damage = bulletData()->Damage;
    target->TakeDamage(damage, bulletData()->Type);
    // Hit points are read after TakeDamage, so listeners get the value the hit left behind.
    OnHitDamageable.Raise(*this, BulletHitEventArgs(target->CurrentHitPoints(), damage));
}

}  // namespace rb
