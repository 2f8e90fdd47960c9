// The frame loop's own cost: 5,000 updating components, 1,000 sequences waiting frames and seconds,
// 200 events raised per frame. Reports time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/event/Event.h"
#include "engine/loop/FrameLoop.h"

namespace rb {
namespace {

// Times a single steady frame: a scene is filled with three kinds of component, 120 frames run
// untimed, then each iteration runs one more. The allocation counter is read on both sides of the
// timed loop, so setup and warm-up stay out of the per-frame figure.
struct Spinner final : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

struct Waiter final : Component {
    int resumes = 0;
    Sequence Frames() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    Sequence Seconds(float s) {
        for (;;) {
            co_await WaitForSeconds{s};
            ++resumes;
        }
    }
};

struct Broadcaster final : Component {
    Event<int> onTick;
    int received = 0;
    void Handle(int v) { received += v; }
    void Start() override {
        for (int i = 0; i < 4; ++i) onTick.Add(this, &Broadcaster::Handle);
    }
    void Update() override { onTick.Raise(1); }
};

void BM_Frame(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene);
    for (int i = 0; i < 5000; ++i) scene.CreateGameObject("spinner").AddComponent<Spinner>();
    for (int i = 0; i < 1000; ++i) {
        auto& w = scene.CreateGameObject("waiter").AddComponent<Waiter>();
        // Even waiters wait by frame, odd ones by time. The odd delays take 25 values, from 0.051
        // s (i = 1) to 0.099 s (i = 49), which spreads their wake-ups over different frames.
        w.StartSequence(i % 2 == 0 ? w.Frames() : w.Seconds(0.05f + 0.001f * static_cast<float>(i % 50)));
    }
    for (int i = 0; i < 200; ++i) scene.CreateGameObject("events").AddComponent<Broadcaster>();
    loop.RunFrames(120);  // steady state: starts done, pools grown

    const uint64_t allocationsBefore = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        loop.RunFrame();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    // Written by hand as 5000 + 1000 + 200, so it must change with the loops above.
    state.counters["components"] = 6200;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
