// Physics costs on a road-sized scene of 500 colliders (static props, and soldiers made of four
// colliders on kinematic bodies): 1,000 ray casts per frame, 100 sphere overlaps per frame, and one
// physics step with 200 dynamic debris bodies tumbling about. Bullet's own allocations are routed
// through operator new here so that allocs/iteration counts them too.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace rb {
namespace {

// Builds a seeded roadside scene and times three kinds of physics work on it: ray casts, sphere
// overlaps and simulation steps. Each benchmark first steps the world and runs its own queries or
// blasts untimed, so that first-use costs fall outside the measurement, then reads the allocation
// counter around the timed loop. The two query benchmarks don't step the world while timed, so
// each pass repeats the same queries on an unchanged scene. The program has its own main because
// Bullet's allocator hooks must be in place before a scene is built.
constexpr int kEnemyLayer = 7;

// 300 static props and 50 soldiers of 4 colliders along 300 m of road, plus the road: 501 colliders.
void BuildRoadside(Scene& scene) {
    // The fixed seed makes runs comparable. The benchmarks go on drawing from the same sequence
    // for their rays, centres and debris, so an extra draw in here shifts everything placed after
    // it.
    Random::Seed(7);
    GameObject& road = scene.CreateGameObject("road");
    // A box 1 high centred at y = -0.5 has its top at y = 0, the height at which the soldiers
    // stand.
    road.transform().SetPosition({0, -0.5f, 150});
    road.AddComponent<BoxCollider>().SetSize({400, 1, 400});
    for (int i = 0; i < 300; ++i) {
        GameObject& prop = scene.CreateGameObject("prop");
        prop.transform().SetPosition(
            {Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 3.0f), Random::Range(5.0f, 300.0f)});
        prop.transform().SetRotation(math::Euler(0, Random::Range(0.0f, 360.0f), 0));
        // Gives 100 props of each shape. The shapes draw different numbers of random values, so
        // reordering the cases also changes the positions of later props.
        switch (i % 3) {
            case 0:
                prop.AddComponent<BoxCollider>().SetSize({Random::Range(0.5f, 3.0f), Random::Range(0.5f, 3.0f), 1});
                break;
            case 1: prop.AddComponent<SphereCollider>().SetRadius(Random::Range(0.3f, 1.5f)); break;
            default: prop.AddComponent<CapsuleCollider>(); break;
        }
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& soldier = scene.CreateGameObject("soldier");
        soldier.SetLayer(kEnemyLayer);
        soldier.transform().SetPosition({Random::Range(-20.0f, 20.0f), 0, Random::Range(10.0f, 120.0f)});
        soldier.AddComponent<Rigidbody>().SetKinematic(true);
        // The soldier's root has the body but no collider. The parts are its children and carry
        // the colliders, so each part needs the enemy layer too for the masked ray casts to find
        // it.
        auto part = [&](const char* name, const Vector3& at) -> GameObject& {
            GameObject& go = scene.CreateGameObject(name, &soldier.transform());
            go.SetLayer(kEnemyLayer);
            go.transform().SetLocalPosition(at);
            return go;
        };
        part("head", {0, 1.7f, 0}).AddComponent<SphereCollider>().SetRadius(0.15f);
        part("body", {0, 1.2f, 0}).AddComponent<CapsuleCollider>().SetHeight(0.8f);
        // A leg 0.9 high centred at 0.45 reaches from the ground up to 0.9.
        part("left leg", {-0.15f, 0.45f, 0}).AddComponent<BoxCollider>().SetSize({0.15f, 0.9f, 0.2f});
        part("right leg", {0.15f, 0.45f, 0}).AddComponent<BoxCollider>().SetSize({0.15f, 0.9f, 0.2f});
    }
}

struct Ray {
    Vector3 origin, direction;
};

void BM_Raycasts1000(benchmark::State& state) {
    Scene scene;
    BuildRoadside(scene);
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    for (int i = 0; i < 50; ++i) world.OnPhysicsStep(0.02f);  // a second of play: the broadphase settles
    // The player's gun at the road's start, aiming at points spread over the scene.
    std::vector<Ray> rays(1000);
    for (Ray& r : rays) {
        r.origin = {Random::Range(-2.0f, 2.0f), 1.5f, 0};
        const Vector3 target{Random::Range(-40.0f, 40.0f), Random::Range(0.0f, 3.0f), Random::Range(10.0f, 150.0f)};
        // Targets lie at least 10 ahead of the origin in z, so the difference is never zero and
        // can be normalized.
        r.direction = glm::normalize(target - r.origin);
    }
    // The benchmark's argument picks the mask: 0 tests all layers, 1 only the soldiers' layer.
    const LayerMask mask = state.range(0) ? LayerMask::Of(kEnemyLayer) : LayerMask::All();
    RaycastHit hit;
    int hits = 0;
    // Hits are counted in this untimed pass only. The timed loop casts the same rays, so the share
    // holds for it too: 250 hits would be reported as 25.
    for (const Ray& r : rays) hits += Physics::Raycast(r.origin, r.direction, hit, 150.0f, mask);  // warm up

    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) benchmark::DoNotOptimize(Physics::Raycast(r.origin, r.direction, hit, 150.0f, mask));
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames));
    // The rate divides the rays by the elapsed time and the inversion turns that into seconds per
    // ray: 10 frames in 2 ms are 10,000 rays, or 5 million a second, reported as 200 ns.
    state.counters["time/ray"] = benchmark::Counter(static_cast<double>(frames) * 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit%"] = 100.0 * hits / 1000.0;
    state.SetItemsProcessed(frames * 1000);
    state.SetLabel(state.range(0) ? "enemy layer only" : "all layers");
}
BENCHMARK(BM_Raycasts1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OverlapSpheres100(benchmark::State& state) {
    Scene scene;
    BuildRoadside(scene);
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    for (int i = 0; i < 50; ++i) world.OnPhysicsStep(0.02f);
    std::vector<Vector3> centers(100);
    for (Vector3& c : centers) c = {Random::Range(-40.0f, 40.0f), 1.0f, Random::Range(10.0f, 150.0f)};
    std::array<Collider*, 70> results{};  // the explosive shell's blast array
    int found = 0;
    // Counts what the 100 spheres find, once, for the average reported below. The one array serves
    // all calls, and only the returned counts are kept.
    for (const Vector3& c : centers) found += Physics::OverlapSphereNonAlloc(c, 3.5f, results);

    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        for (const Vector3& c : centers) benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(c, 3.5f, results));
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames));
    state.counters["time/overlap"] = benchmark::Counter(static_cast<double>(frames) * 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found/overlap"] = found / 100.0;
    state.SetItemsProcessed(frames * 100);
}
BENCHMARK(BM_OverlapSpheres100)->Unit(benchmark::kMicrosecond);

void BM_StepWith200Debris(benchmark::State& state) {
    Scene scene;
    BuildRoadside(scene);
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    std::vector<Rigidbody*> debris;
    for (int i = 0; i < 200; ++i) {
        GameObject& piece = scene.CreateGameObject("debris");
        piece.transform().SetPosition(
            {Random::Range(-3.0f, 3.0f), Random::Range(0.5f, 4.0f), Random::Range(20.0f, 26.0f)});
        // Odd pieces are boxes and even ones spheres, 100 of each.
        if (i % 2) piece.AddComponent<BoxCollider>().SetSize({0.4f, 0.2f, 0.6f});
        else piece.AddComponent<SphereCollider>().SetRadius(0.2f);
        Rigidbody& body = piece.AddComponent<Rigidbody>();
        body.SetMass(2.0f);
        debris.push_back(&body);
    }
    // Blown apart every second of simulated time, so the pile keeps tumbling instead of sleeping.
    auto blast = [&] {
        for (Rigidbody* b : debris) b->AddExplosionImpulse(15.0f, {0, -0.5f, 23}, 8.0f, 1.0f);
    };
    // Blasts fall on steps 0 and 50. The warm-up ends at 100, where the next is due, so the timed
    // loop, starting again from 0, keeps the rhythm unbroken.
    for (int i = 0; i < 100; ++i) {
        if (i % 50 == 0) blast();
        world.OnPhysicsStep(0.02f);
    }
    const uint64_t before = bench::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        // The blast is timed along with the step, so one iteration in 50 also carries the cost of
        // 200 impulses.
        if (steps % 50 == 0) blast();
        world.OnPhysicsStep(0.02f);
        ++steps;
    }
    int awake = 0;
    // A snapshot after the last step, not an average: it shows whether the pile was still moving
    // when timing ended.
    for (Rigidbody* b : debris) awake += !b->IsSleeping();
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps));
    state.counters["awake"] = awake;
}
BENCHMARK(BM_StepWith200Debris)->Unit(benchmark::kMicrosecond);

// The two hooks must stay a matched pair: what one takes from operator new, the other gives back
// to operator delete.
void CountedFree(void* p) { ::operator delete(p); }
void* CountedAlloc(size_t size) { return ::operator new(size); }

}  // namespace
}  // namespace rb

int main(int argc, char** argv) {
    // Has to come before the benchmarks run, or a block from Bullet's default allocator could
    // later be released through the new hook.
    btAlignedAllocSetCustom(&rb::CountedAlloc, &rb::CountedFree);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; if others are left, the program ends with
    // code 1 and runs nothing.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
