// A heavy fight, frame by frame: 500 colliders in the level, about 200 rifle tracers and 20 shells
// in flight from the level's pools, each shot's ray plus the aim ray cast every frame, and some 50
// hit effects a second. Reports the frame's cost, ray casts per frame and heap allocations per
// frame once the pools have grown to their peak (expected: 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/QuietServices.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/DestructableObject.h"
#include "game/combat/HitParticle.h"
#include "game/combat/HitParticleData.h"
#include "game/combat/LayersIds.h"

namespace rb {
namespace {

constexpr int kColliders = 500;  // the ground, 399 walls and 100 damageable targets
constexpr int kTargets = 100;
constexpr int kTracers = 200;
constexpr int kShells = 20;
// Shots aimed at a target (they hit and show an effect); the rest go over everything.
constexpr float kAimedShare = 0.08f;

// Fires the way a crowd of weapons would: tops the tracers and shells in flight up to their
// numbers each frame, and casts the player's aim ray.
class Battery final : public Component {
public:
    BulletPool* pool = nullptr;
    std::vector<Vector3> targets;
    std::vector<Bullet*> tracers, shells;  // every bullet ever handed out, to count those in flight
    int raysThisFrame = 0;
    int tracersInFlight = 0;
    int shellsInFlight = 0;

    void Update() override {
        raysThisFrame = 0;
        tracersInFlight = CountInFlight(tracers);
        shellsInFlight = CountInFlight(shells);
        const Vector3 muzzle(0, 1.5f, 0);
        for (int i = 0; i < 8 && tracersInFlight < kTracers; ++i, ++tracersInFlight) {
            Bullet* bullet = Take(BulletType::Rifle, tracers);
            const bool aimed = Random::Value() < kAimedShare;
            const Vector3 at = aimed ? targets[static_cast<size_t>(Random::Range(0, static_cast<int>(targets.size())))]
                                     : Vector3(Random::Range(-30.0f, 30.0f), 40.0f, Random::Range(20.0f, 80.0f));
            bullet->Shoot(muzzle, at);
            ++raysThisFrame;
        }
        if (shellsInFlight < kShells) {
            Bullet* shell = Take(BulletType::Explosive, shells);
            shell->Shoot(muzzle + Vector3(0, 1, 0), {Random::Range(-10.0f, 10.0f), 6.0f, 20.0f});
            ++shellsInFlight;
        }
        RaycastHit aim;
        Physics::Raycast(muzzle, {0, 0, 1}, aim, 100.0f, LayerMask::Of(LayersIds::Enemy) | LayerMask::Of(0));
        ++raysThisFrame;
    }

private:
    static int CountInFlight(const std::vector<Bullet*>& bullets) {
        int n = 0;
        for (const Bullet* b : bullets) n += b->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    Bullet* Take(BulletType type, std::vector<Bullet*>& seen) {
        Bullet* bullet = pool->TakeBullet(type);
        bool known = false;
        for (const Bullet* b : seen) known = known || b == bullet;
        if (!known) seen.push_back(bullet);
        return bullet;
    }
};

struct Fight {
    bench::QuietServices services;
    Scene scene;
    FrameLoop loop{scene};
    Battery* battery = nullptr;
    BulletPool* pool = nullptr;

    Fight() {
        Random::Seed(5);
        ContentLibrary& library = scene.System<ContentLibrary>();
        // Pools sized for the fight, so that after the warm-up nothing more is made.
        auto rifle = library.LoadAsset<BulletData>("combat_Rifle");
        rifle->AmountInPool = kTracers + 16;
        rifle->FlyTime = 1.0f;
        rifle->Speed = 80.0f;
        auto launcher = library.LoadAsset<BulletData>("combat_Launcher");
        launcher->AmountInPool = kShells + 4;
        library.LoadAsset<HitParticleData>("combat_HitEnemy")->AmountInPool = 48;
        library.LoadAsset<HitParticleData>("combat_Explosion")->AmountInPool = 24;

        GameObject& ground = scene.CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 50});
        ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        for (int i = 0; i < kColliders - 1 - kTargets; ++i) {
            GameObject& wall = scene.CreateGameObject("Wall");
            wall.transform().SetPosition({Random::Range(-30.0f, 30.0f), 1.0f, Random::Range(30.0f, 90.0f)});
            wall.AddComponent<BoxCollider>().SetSize({1, 2, 0.3f});
        }
        GameObject& batteryObject = scene.CreateGameObject("Battery");
        battery = &batteryObject.AddComponent<Battery>();
        for (int i = 0; i < kTargets; ++i) {
            GameObject& target = scene.CreateGameObject("Target");
            target.SetLayer(i % 2 == 0 ? LayersIds::Enemy : LayersIds::Default);
            const Vector3 at(Random::Range(-20.0f, 20.0f), 1.0f, Random::Range(15.0f, 28.0f));
            target.transform().SetPosition(at);
            target.AddComponent<BoxCollider>().SetSize({0.8f, 1.8f, 0.8f});
            // One hit point: the first hit breaks it (nothing to swap in), later ones are ignored.
            target.AddComponent<DestructableObject>();
            battery->targets.push_back(at);
        }
        GameObject* poolObject = library.Instantiate("combat_bullet_pool");
        pool = poolObject->GetComponent<BulletPool>();
        battery->pool = pool;
    }
};

void BM_CombatFrame(benchmark::State& state) {
    auto fight = std::make_unique<Fight>();
    // Warm-up: every pool has met its peak demand and every sequence pool its peak size. The fight
    // is random, so peaks keep creeping up for a while: warm up until a whole minute of fighting
    // passes without a single allocation (or give up after ten).
    fight->loop.RunFrames(3600);
    for (int minute = 0; minute < 10; ++minute) {
        const uint64_t before = bench::AllocationCount();
        fight->loop.RunFrames(3600);
        if (bench::AllocationCount() == before) break;
    }

    int64_t frames = 0, rays = 0, tracers = 0, shells = 0;
    double effectSeconds = 0.0;  // effects out playing, times their duration share: effects started
    int64_t effectSamples = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        fight->loop.RunFrame();
        rays += fight->battery->raysThisFrame;
        tracers += fight->battery->tracersInFlight;
        shells += fight->battery->shellsInFlight;
        if (++frames % 30 == 0) {
            state.PauseTiming();
            // Effects out now, over how long each stays out, is the rate they are started at.
            for (Transform* child : fight->pool->transform().children()) {
                const GameObject& o = child->gameObject();
                if (!o.activeSelf()) continue;
                if (const auto* effect = o.GetComponent<HitParticle>()) effectSeconds += 1.0 / effect->particle()->duration();
            }
            ++effectSamples;
            state.ResumeTiming();
        }
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    const double n = static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["rays/frame"] = static_cast<double>(rays) / n;
    state.counters["tracers"] = static_cast<double>(tracers) / n;
    state.counters["shells"] = static_cast<double>(shells) / n;
    state.counters["effects/s"] = effectSamples > 0 ? effectSeconds / static_cast<double>(effectSamples) : 0.0;
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
