#pragma once
// A shell with a rigid body, pushed off with an impulse of Speed. Its first contact stops it, hides
// the shell and shows the explosion; a quarter second later every damageable collider within
// `_radius` on TargetLayer takes Damage once (no fall-off), so a soldier loses Damage per body part
// in range.
#include "engine/core/Ref.h"
#include "game/combat/Bullet.h"

namespace rb {

class Rigidbody;

class ExplosiveBullet final : public Bullet {
public:
    static constexpr float kReturnToPoolDelay = 0.45f;
    static constexpr float kBlastDelay = 0.25f;
    // Colliders one blast can reach; the rest of a crowd is spared.
    static constexpr int kBlastSlots = 70;

    void Fields(FieldVisitor& v) override;

    void OnCollisionEnter(const Collision& collision) override;

    float radius() const { return _radius; }

protected:
    void Awake() override;
    void ResetBulletState(const Vector3& spawnPoint, const Vector3& targetPosition) override;
    void PlayReaction(const Vector3& point, const Vector3& normal, int layerId) override;
    void TryMakeDamage(GameObject* interactedObject) override;
    void LaunchBullet() override;

private:
    Sequence Blast();

    float _radius = 3.5f;
    Ref<Transform> _bulletView;
    Ref<Rigidbody> _rigidbody;  // the shell's own, found on creation
};

}  // namespace rb
