/*
 * Builds two sets of pools in Awake from the settings lists, bullets keyed by BulletType and hit
 * effects by ParticleType, and hands out their items from then on. Each pool gets a factory that
 * copies the settings' template under this object's transform. TakeBullet leaves the launch to its
 * caller, while PlayParticle also starts the effect. Before Awake both dictionaries are null, so
 * the first returns null and the second does nothing.
 */
#include "game/combat/BulletPool.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/HitParticle.h"
#include "game/combat/HitParticleData.h"
#include "game/core/ComponentPoolDictionary.h"

namespace rb {

namespace {
const ComponentRegistration<BulletPool> kRegistration{"BulletPool"};

template <class E>
std::string_view NameOf(E value) {
    for (const EnumEntry& entry : EnumEntriesOf(value))
        if (entry.value == static_cast<int64_t>(value)) return entry.name;
    return "?";
}

// One pool per Type: a second settings asset of a Type already listed would never be used.
template <class Data>
void CheckOnePerType(ContentCheck& check, std::string_view field, const std::vector<std::shared_ptr<Data>>& list) {
    // Each entry is compared with those before it, so the error lands on the later one: with Types
    // A, B, A, entry 2 is reported against entry 0. Empty slots are skipped, and the break keeps
    // it to one error per entry.
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (!list[i] || !list[j] || list[i]->Type != list[j]->Type) continue;
            check.Error(fmt::format("{}/{}", field, i),
                        fmt::format("the Type {} is already entry {}: each Type has one pool", NameOf(list[i]->Type), j));
            break;
        }
    }
}
}  // namespace

void BulletPool::Fields(FieldVisitor& v) {
    v("_allBulletSettings", _allBulletSettings);  // every weapon fired in the level, enemies' too
    v("_allHitParticle", _allHitParticle);
}

void BulletPool::CheckContent(ContentCheck& check) const {
    CheckOnePerType(check, "_allBulletSettings", _allBulletSettings);
    CheckOnePerType(check, "_allHitParticle", _allHitParticle);
}

BulletPool::BulletPool() = default;
BulletPool::~BulletPool() = default;

void BulletPool::Awake() {
    // Bullets first, then effects, each in list order: what a level makes at its start is fixed.
    _bulletPoolDictionary =
        std::make_unique<ComponentPoolDictionary<BulletType, Bullet>>(static_cast<int>(_allBulletSettings.size()));
    for (const std::shared_ptr<BulletData>& data : _allBulletSettings) {
        if (!data) continue;
        // Only logged: the pool is still added, and its factory returns null on every call.
        if (!data->Template) Log().error("BulletData '{}' has no Template: its weapon fires nothing", data->name());
        // The factory is kept after Awake ends, so it holds a Ref instead of a bare this and looks
        // up both the pool and the template on each call.
        Ref<BulletPool> self(this);
        auto factory = [self, data]() -> Bullet* {
            BulletPool* pool = self.Get();
            const Bullet* original = data->Template.Get();
            if (!pool || !original) return nullptr;
            Bullet& bullet = pool->scene().Instantiate(*original, &pool->transform());
            // The copy gets its settings and its pool before the dictionary receives it, so no
            // bullet is handed out without them.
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
            // Unlike a bullet, an effect needs no Init: its settings only choose the template, the
            // pool and the amount.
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
    // Must come before PlayAtPoint, so that the sequence which later returns the effect starts on
    // an active object.
    if (!effect->gameObject().activeSelf()) effect->gameObject().SetActive(true);
    effect->PlayAtPoint(position);
}

}  // namespace rb
