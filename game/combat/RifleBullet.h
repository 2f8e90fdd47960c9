#pragma once
// A tracer along a ray cast at the moment of firing: it flies to the hit point at Speed and only
// there damages what the ray hit. Anything but a soldier's body (layer Enemy) also throws off a
// ricochet tracer that never damages. Enemy bullets show no hit effect and never ricochet.
#include "engine/core/Ref.h"
#include "game/combat/Bullet.h"

namespace rb {

class RifleBullet final : public Bullet {
public:
    static constexpr float kReturnToPoolDelay = 1.0f;
    // The shoot time the ricochet's spread is drawn for: full spread for any usual MaxSpreadTime.
    static constexpr float kRicochetSpreadTime = 2.0f;

protected:
    void PlayReaction(const Vector3& point, const Vector3& normal, int layerId) override;
    void TryMakeDamage(GameObject* interactedObject) override;
    void LaunchBullet() override;

private:
    // Waits a frame, then moves Speed × frame time a frame from `start` to `end`; at the end, with
    // `react`, the hit takes effect.
    Sequence Flight(Vector3 start, Vector3 end, bool react, Vector3 normal, Ref<GameObject> object);
};

}  // namespace rb
