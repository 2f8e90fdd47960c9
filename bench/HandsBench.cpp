// Ammunition changes as a long fight makes them: each one rewrites the weapon bar's count and
// refills and bounces the reload button. 10,000 changes per iteration through the weapon's own
// event, with a frame every ten (so the bounces finish and their tweens are reused). Reports the
// cost per change and heap allocations per change after a warm-up (expected: 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "bench/QuietServices.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "game/combat/Weapon.h"
#include "game/economy/ResourceHandler.h"
#include "game/player/PlayerHands.h"
#include "game/player/PlayerHandsManager.h"

namespace rb {
namespace {

constexpr int kChanges = 10000;
constexpr int kChangesPerFrame = 10;

struct HandsScene {
    bench::QuietServices services;
    Scene scene;
    FrameLoop loop{scene};
    Weapon* rifle = nullptr;

    HandsScene() {
        ResourceHandler::ResetForTests();
        ContentLibrary& library = scene.System<ContentLibrary>();
        // The run's test rig: the same hands, bar and reload button the tests drive.
        library.SetFolder(std::filesystem::path(RB_SOURCE_DIR) / "tests" / "support" / "content");
        GameObject* rig = library.Instantiate("run_hands_rig");
        if (!rig) throw std::runtime_error("the run's hands rig did not load");
        rifle = &rig->transform().Find("Player")->gameObject().GetComponent<PlayerHandsManager>()->CurrentWeapon();
        loop.RunFrames(2);
    }
    ~HandsScene() { ResourceHandler::ResetForTests(); }

    void Changes(int count) {
        for (int i = 0; i < count; ++i) {
            rifle->OnChangeBulletAmount.Raise(i % 31, 300 - i % 300, false);
            if (i % kChangesPerFrame == 0) loop.RunFrame();
        }
    }
};

void BM_AmmunitionChange(benchmark::State& state) {
    HandsScene hands;
    hands.Changes(kChanges);  // warm-up: tween and sequence pools at their size
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        hands.Changes(kChanges);
        allocations += bench::AllocationCount() - before;
    }
    const double changes = static_cast<double>(state.iterations()) * kChanges;
    state.SetItemsProcessed(static_cast<int64_t>(changes));
    state.counters["allocs/change"] = static_cast<double>(allocations) / changes;
    state.counters["ns/change"] =
        benchmark::Counter(changes * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AmmunitionChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
