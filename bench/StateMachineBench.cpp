// StateMachine::Tick for a crowd of actors: 1,000 machines per frame, with transitions taken on
// the way, and no heap allocation per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "game/core/StateMachine.h"

namespace rb {
namespace {

struct Counting : IState {
    int ticks = 0;
    void Tick() override { ++ticks; }
    void OnEnter() override {}
    void OnExit() override {}
};
struct Patrol final : Counting {};
struct Attack final : Counting {};
struct Reload final : Counting {};
struct Dead final : Counting {};

// One soldier's worth of behaviour: patrol until it sees the player, attack until the clip is
// empty, reload, and die from anywhere when the hit points run out.
struct Actor {
    Patrol patrol;
    Attack attack;
    Reload reload;
    Dead dead;
    int frame = 0;
    int period = 0;
    int hitPoints = 1;
    StateMachine machine;

    explicit Actor(int phase) : period(30 + phase % 17) {
        machine.AddTransition(patrol, attack, [this] { return frame % period == 0; });
        machine.AddTransition(attack, reload, [this] { return frame % period == 10; });
        machine.AddTransition(reload, patrol, [this] { return frame % period == 20; });
        machine.AddAnyTransition(dead, [this] { return hitPoints <= 0; });
        machine.SetState(patrol);
    }
};

void BM_TickThousandMachines(benchmark::State& state) {
    std::vector<std::unique_ptr<Actor>> actors;
    for (int i = 0; i < 1000; ++i) actors.push_back(std::make_unique<Actor>(i));
    // Warm up: every state entered at least once.
    for (int f = 0; f < 64; ++f)
        for (auto& a : actors) {
            ++a->frame;
            a->machine.Tick();
        }

    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        for (auto& a : actors) {
            ++a->frame;
            a->machine.Tick();
        }
        ++frames;
        benchmark::ClobberMemory();
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1)));
    state.counters["machines_per_s"] = benchmark::Counter(1000.0 * static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (allocations != 0) state.SkipWithError("StateMachine::Tick allocated");
}
BENCHMARK(BM_TickThousandMachines);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
