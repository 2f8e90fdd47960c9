#pragma once
// What the player feels of a fight, beside the core game's own hit marker (which stays as it is): a
// tick on every damaging hit of the player's bullets, a ding for a head-shot kill, a confirm for
// any other kill, a small camera punch when the player is hit, a hitstop when a car blows up and its
// explosion heard from where it happened. The punch and the hitstop are off with reduce motion.
// It listens to FeelSignals.
#include <memory>

#include "engine/core/Component.h"
#include "game/combat/BulletHitEventArgs.h"
#include "game/core/BulletType.h"
#include "game/feel/FeelTuning.h"

namespace rb {

class Bullet;

class HitFeedback final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    const FeelTuning& tuning() const { return *_tuning; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerShot(Bullet& bullet);
    void OnBulletHit(Bullet& bullet, BulletHitEventArgs args);
    void OnEnemyKilled(BulletType kind);
    void OnPlayerDamaged(int damage, BulletType kind);
    void OnCarExploded(Vector3 position);

    std::shared_ptr<FeelTuning> _tuning;
};

}  // namespace rb
