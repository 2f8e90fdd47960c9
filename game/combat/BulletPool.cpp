#include "game/combat/BulletPool.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

namespace {
const ComponentRegistration<BulletPool> kRegistration{"BulletPool"};
}

BulletPool::BulletPool() = default;
BulletPool::~BulletPool() = default;

void BulletPool::Awake() {
    // Bullets first, then effects, each in list order: what a level makes at its start is fixed.
    _bulletPoolDictionary =
        std::make_unique<ComponentPoolDictionary<BulletType, Bullet>>(static_cast<int>(_allBulletSettings.size()));
    for (const std::shared_ptr<BulletData>& data : _allBulletSettings) {
        if (!data) continue;
        if (!data->Template) Log().error("BulletData '{}' has no Template: its weapon fires nothing", data->name());
        Ref<BulletPool> self(this);
        auto factory = [self, data]() -> Bullet* {
            BulletPool* pool = self.Get();
            const Bullet* original = data->Template.Get();
            if (!pool || !original) return nullptr;
            Bullet& bullet = pool->scene().Instantiate(*original, &pool->transform());
            bullet.Init(data, *pool);
            return &bullet;
        };
        _bulletPoolDictionary->Add(data->Type, factory, data->AmountInPool);
    }

    _hitParticlePoolDictionary = std::make_unique<ComponentPoolDictionary<ParticleType, HitParticle>>(
        static_cast<int>(_allHitParticle.size()));
    for (const std::shared_ptr<HitParticleData>& data : _allHitParticle) {
        if (!data) continue;
        if (!data->Template) Log().error("HitParticleData '{}' has no Template: its effect never shows", data->name());
        Ref<BulletPool> self(this);
        auto factory = [self, data]() -> HitParticle* {
            BulletPool* pool = self.Get();
            const HitParticle* original = data->Template.Get();
            if (!pool || !original) return nullptr;
            return &pool->scene().Instantiate(*original, &pool->transform());
        };
        _hitParticlePoolDictionary->Add(data->Type, factory, data->AmountInPool);
    }
}

Bullet* BulletPool::TakeBullet(BulletType type) {
    if (!_bulletPoolDictionary) return nullptr;
    Bullet* bullet = _bulletPoolDictionary->Take(type);
    // A top-up is a fresh copy of the template, which content may keep inactive: every bullet
    // handed out is live.
    if (bullet && !bullet->gameObject().activeSelf()) bullet->gameObject().SetActive(true);
    return bullet;
}

void BulletPool::PlayParticle(const Vector3& position, ParticleType particleType) {
    if (!_hitParticlePoolDictionary) return;
    HitParticle* effect = _hitParticlePoolDictionary->Take(particleType);
    if (!effect) return;
    if (!effect->gameObject().activeSelf()) effect->gameObject().SetActive(true);
    effect->PlayAtPoint(position);
}

}  // namespace rb
