#pragma once
// The level's projectiles and hit effects, made when the level starts: one pool per weapon type
// (keyed by BulletData.Type, AmountInPool each) and one per hit-effect kind. Weapons take bullets
// here; bullets play their hit effects here. A pool that runs dry makes one more, which joins the
// pool when it comes back.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/combat/ParticleType.h"
#include "game/core/BulletType.h"

namespace rb {

class Bullet;
class BulletData;
template <class TKey, class TComponent>
class ComponentPoolDictionary;
class HitParticle;
class HitParticleData;

class BulletPool final : public Component {
public:
    BulletPool();
    ~BulletPool() override;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // An active bullet of that weapon type, ready for Shoot; null only for a type the level has no
    // settings for (a content error, logged).
    Bullet* TakeBullet(BulletType type);
    // Plays a pooled effect of that kind at the world position.
    void PlayParticle(const Vector3& position, ParticleType particleType);

    const std::vector<std::shared_ptr<BulletData>>& allBulletSettings() const { return _allBulletSettings; }

private:
    void Awake() override;

    std::vector<std::shared_ptr<BulletData>> _allBulletSettings;
    std::vector<std::shared_ptr<HitParticleData>> _allHitParticle;
    std::unique_ptr<ComponentPoolDictionary<BulletType, Bullet>> _bulletPoolDictionary;
    std::unique_ptr<ComponentPoolDictionary<ParticleType, HitParticle>> _hitParticlePoolDictionary;
};

}  // namespace rb
