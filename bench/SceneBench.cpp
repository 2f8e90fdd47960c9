// The scene's look-ups and reshuffles at a level's scale: tag look-ups in a world of 5,000 objects
// with 20 tags, and 100 objects a frame going out of and back into their pools (and, for
// comparison, made and destroyed outright) while components with execution orders are present.
// Reports time and heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"

namespace rb {
namespace {

constexpr int kObjects = 5000;
constexpr int kTags = 20;
constexpr int kPerFrame = 100;

struct Spinner final : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};
struct Early final : Component {
    int ticks = 0;
    int ExecutionOrder() const override { return -100; }
    void Update() override { ++ticks; }
};
struct Late final : Component {
    int ticks = 0;
    int ExecutionOrder() const override { return 100; }
    void LateUpdate() override { ++ticks; }
};

const ComponentRegistration<Spinner> kSpinner{"SceneBench.Spinner"};
const ComponentRegistration<Early> kEarly{"SceneBench.Early"};
const ComponentRegistration<Late> kLate{"SceneBench.Late"};

std::string TagName(int i) { return "Tag" + std::to_string(i); }

// 5,000 objects in trees of ten, a tag in twenty of them each, spinners and ordered components.
void Populate(Scene& scene) {
    Transform* parent = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        if (i % 10 == 0) parent = nullptr;
        GameObject& go = scene.CreateGameObject("o", parent);
        if (i % 10 == 0) parent = &go.transform();
        if (i % 20 == 0) go.SetTag(TagName((i / 20) % kTags));
        go.AddComponent<Spinner>();
        if (i % 50 == 0) go.AddComponent<Early>();
        if (i % 50 == 25) go.AddComponent<Late>();
    }
}

void BM_FindWithTag1000(benchmark::State& state) {
    Scene scene;
    Populate(scene);
    std::vector<std::string> tags;
    for (int i = 0; i < kTags; ++i) tags.push_back(TagName(i));
    int found = 0;
    const uint64_t before = bench::AllocationCount();
    int64_t iterations = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) found += scene.FindWithTag(tags[static_cast<size_t>(i % kTags)]) ? 1 : 0;
        ++iterations;
    }
    benchmark::DoNotOptimize(found);
    state.counters["allocs/iter"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(iterations);
}
BENCHMARK(BM_FindWithTag1000)->Unit(benchmark::kMicrosecond);

// A second of warm-up, then one frame per iteration, with the heap allocations per frame.
void TimeSteadyFrames(benchmark::State& state, FrameLoop& loop) {
    loop.RunFrames(60);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        loop.RunFrame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}

// A pool of objects under one parent: each frame 100 go out (activated and moved to the level) and
// the 100 that went out the frame before come back.
struct Pool final : Component {
    std::vector<GameObject*> items;
    Transform* level = nullptr;
    size_t next = 0;
    void Update() override {
        for (int i = 0; i < kPerFrame; ++i) {
            GameObject* back = items[(next + items.size() - kPerFrame + static_cast<size_t>(i)) % items.size()];
            back->SetActive(false);
            back->transform().SetParent(&transform(), false);
            GameObject* out = items[(next + static_cast<size_t>(i)) % items.size()];
            out->transform().SetParent(level, false);
            out->SetActive(true);
        }
        next = (next + kPerFrame) % items.size();
    }
};

void BM_PooledOutAndBack100PerFrame(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene);
    Populate(scene);
    GameObject& poolObject = scene.CreateGameObject("pool");
    auto& pool = poolObject.AddComponent<Pool>();
    pool.level = &scene.CreateGameObject("level").transform();
    for (int i = 0; i < 4 * kPerFrame; ++i) {
        GameObject& item = scene.CreateGameObject("item", &poolObject.transform());
        item.AddComponent<Spinner>();
        item.AddComponent<Late>();
        item.SetActive(false);
        pool.items.push_back(&item);
    }
    TimeSteadyFrames(state, loop);
}
BENCHMARK(BM_PooledOutAndBack100PerFrame)->Unit(benchmark::kMillisecond);

// Made and destroyed outright, for comparison: each object and component is a heap block.
struct Spawner final : Component {
    const GameObject* original = nullptr;
    void Update() override {
        for (int i = 0; i < kPerFrame; ++i) Destroy(scene().Instantiate(*original));
    }
};

void BM_InstantiatedAndDestroyed100PerFrame(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene);
    Populate(scene);
    GameObject& original = scene.CreateTemplate("item");
    original.AddComponent<Spinner>();
    original.AddComponent<Late>();
    scene.CreateGameObject("spawner").AddComponent<Spawner>().original = &original;
    TimeSteadyFrames(state, loop);
}
BENCHMARK(BM_InstantiatedAndDestroyed100PerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
