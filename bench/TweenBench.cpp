// Tween costs: many live tweens advancing each frame, and making and finishing tweens in steady
// state. Every figure reports heap allocations per iteration; steady state must show 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"

namespace rb {
namespace {

// A mix like a busy level's: moves, rotations, scales, a generic value and shakes, all looping
// forever so that the count stays put.
void SpawnLoopingTweens(Scene& scene, int count, std::vector<float>& values) {
    values.assign(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateGameObject("tweened").transform();
        const float f = static_cast<float>(i % 17) * 0.1f;
        switch (i % 5) {
            case 0: tween::MoveLocal(t, {f, 1, 2}, 0.5f + f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: tween::Rotate(t, {0, 350 - f, 10}, 0.7f + f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
            case 2: tween::Scale(t, 1.5f + f, 0.3f + f).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBack); break;
            case 3: {
                float* v = &values[static_cast<size_t>(i)];
                Tween::To(t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.4f + f)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetUpdate(true);
                break;
            }
            default: tween::ShakePosition(t, 1.0f + f, 0.3f).SetLoops(-1); break;
        }
    }
}

// Heap allocations made by `work` alone (not by the benchmark library between iterations).
template <class Work>
void Measured(uint64_t& allocations, Work&& work) {
    const uint64_t before = bench::AllocationCount();
    work();
    allocations += bench::AllocationCount() - before;
}

double PerIteration(uint64_t allocations, const benchmark::State& state) {
    return static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void SetFrameTime(Scene& scene) {
    scene.time().deltaTime = FrameLoop::kHeadlessFrameSeconds;
    scene.time().unscaledDeltaTime = FrameLoop::kHeadlessFrameSeconds;
}

// The tween phase alone: what 2,000 live tweens cost per frame.
void BM_TweenPhase(benchmark::State& state) {
    Scene scene;
    std::vector<float> values;
    const int count = static_cast<int>(state.range(0));
    SpawnLoopingTweens(scene, count, values);
    TweenManager& tweens = scene.System<TweenManager>();
    SetFrameTime(scene);
    for (int i = 0; i < 120; ++i) tweens.OnTweens();  // settle: every tween started, every buffer grown
    uint64_t allocations = 0;
    for (auto _ : state) Measured(allocations, [&] { tweens.OnTweens(); });
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
    state.counters["allocs/frame"] = PerIteration(allocations, state);
    state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenPhase)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same scene through the real frame loop.
void BM_FrameWithTweens(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene);
    std::vector<float> values;
    SpawnLoopingTweens(scene, static_cast<int>(state.range(0)), values);
    loop.RunFrames(120);
    uint64_t allocations = 0;
    for (auto _ : state) Measured(allocations, [&] { loop.RunFrame(); });
    state.counters["allocs/frame"] = PerIteration(allocations, state);
}
BENCHMARK(BM_FrameWithTweens)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Making a tween and completing it, in steady state: the pool hands out the same slots again.
void BM_CreateAndCompleteTween(benchmark::State& state) {
    Scene scene;
    Transform& t = scene.CreateGameObject("mover").transform();
    TweenManager& tweens = scene.System<TweenManager>();
    SetFrameTime(scene);
    int completed = 0;
    auto once = [&] {
        tween::MoveLocal(t, {1, 2, 3}, 0.25f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.1f)
            .OnComplete([&completed] { ++completed; })
            .Complete();
        tween::PunchScale(t, Vector3(0.2f), 0.3f).Complete();
        tweens.OnTweens();
    };
    for (int i = 0; i < 16; ++i) once();
    uint64_t allocations = 0;
    for (auto _ : state) Measured(allocations, once);
    state.counters["allocs/iter"] = PerIteration(allocations, state);
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_CreateAndCompleteTween);

// A small sequence (moves, a join, an interval, a callback) built and completed with its callbacks.
void BM_CreateAndCompleteSequence(benchmark::State& state) {
    Scene scene;
    Transform& t = scene.CreateGameObject("door").transform();
    TweenManager& tweens = scene.System<TweenManager>();
    SetFrameTime(scene);
    int called = 0;
    auto once = [&] {
        TweenSequence::Create(t)
            .Append(tween::MoveLocal(t, {0, 2, 0}, 0.4f))
            .Join(tween::RotateLocal(t, {0, 90, 0}, 0.4f))
            .AppendInterval(0.5f)
            .AppendCallback([&called] { ++called; })
            .Append(tween::MoveLocal(t, {0, 0, 0}, 0.4f))
            .Complete(true);
        tweens.OnTweens();
    };
    for (int i = 0; i < 16; ++i) once();
    uint64_t allocations = 0;
    for (auto _ : state) Measured(allocations, once);
    state.counters["allocs/iter"] = PerIteration(allocations, state);
    benchmark::DoNotOptimize(called);
}
BENCHMARK(BM_CreateAndCompleteSequence);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
