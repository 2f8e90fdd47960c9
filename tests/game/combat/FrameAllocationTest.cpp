// A fight's steady frame allocates nothing: tracers and shells from the level's pools, ray casts,
// hit effects, explosions and damage to props, once the pools are filled at the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/combat/Bullet.h"
#include "game/combat/LayersIds.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

// Fires the way a few weapons would: rifle tracers every frame, a shell now and then, some aimed at
// props (they are hit and show an effect), the rest over everything; and the player's aim ray.
class Battery final : public Component {
public:
    BulletPool* pool = nullptr;
    std::vector<Vector3> targets;
    int frame = 0;

    void Update() override {
        ++frame;
        const Vector3 muzzle(0, 1.5f, 0);
        for (int i = 0; i < 2; ++i) {
            const bool aimed = Random::Value() < 0.3f;
            const Vector3 at = aimed ? targets[static_cast<size_t>(Random::Range(0, static_cast<int>(targets.size())))]
                                     : Vector3(Random::Range(-30.0f, 30.0f), 40.0f, Random::Range(20.0f, 80.0f));
            pool->TakeBullet(BulletType::Rifle)->Shoot(muzzle, at);
        }
        if (frame % 20 == 0)
            pool->TakeBullet(BulletType::Explosive)->Shoot(muzzle + Vector3(0, 1, 0), {Random::Range(-5.0f, 5.0f), 4.0f, 15.0f});
        RaycastHit aim;
        Physics::Raycast(muzzle, {0, 0, 1}, aim, 100.0f, LayerMask::Of(LayersIds::Enemy) | LayerMask::Of(0));
    }
};

struct CombatFrameAllocations : test::CombatTest {
    SilentHaptics silent;
    Haptics::Scope useSilent{silent};
};

TEST_F(CombatFrameAllocations, ASteadyFightFrameAllocatesNothing) {
    // Pools filled at the start for the fight's peak: a rifle tracer flies a second, so about 120
    // are out at once; effects and blasts likewise.
    auto rifle = Asset("combat_Rifle");
    rifle->AmountInPool = 200;
    rifle->FlyTime = 1.0f;
    Asset("combat_Launcher")->AmountInPool = 12;
    Asset<HitParticleData>("combat_HitEnemy")->AmountInPool = 64;
    Asset<HitParticleData>("combat_Explosion")->AmountInPool = 16;

    Wall({0, -0.5f, 40}, {100, 1, 100});  // the road
    for (int i = 0; i < 40; ++i)
        Wall({Random::Range(-20.0f, 20.0f), 1.0f, Random::Range(30.0f, 60.0f)}, {1, 2, 0.3f});
    auto& battery = world.Create("Battery").AddComponent<Battery>();
    for (int i = 0; i < 20; ++i) {
        const Vector3 at(Random::Range(-10.0f, 10.0f), 1.0f, Random::Range(12.0f, 25.0f));
        Target(at, {0.8f, 1.8f, 0.8f}, i % 2 == 0 ? LayersIds::Enemy : LayersIds::Default);
        battery.targets.push_back(at);
    }
    battery.pool = &Pool();

    world.RunFrames(600);  // ten seconds: every pool has met its peak, every list its size
    std::vector<std::string> allocating;
    for (int i = 0; i < 300; ++i) {
        const uint64_t n = test::AllocationsDuring([&] { world.Frame(); });
        if (n > 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(n));
    }
    EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
    EXPECT_GT(ActiveEffects(*battery.pool), 0) << "the fight must have shown hit effects";
}

}  // namespace
}  // namespace rb
