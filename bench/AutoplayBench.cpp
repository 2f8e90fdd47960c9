// Level 1 of the game's own content played by the autoplayer, headless, from the boot scene to the
// victory window: game seconds per wall second, and heap allocations per frame of the fight once it
// is under way (its first 10 s are the warm-up: pools and glyph caches filling).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "app/Autoplayer.h"
#include "bench/AllocationCounter.h"
#include "bench/QuietServices.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "game/economy/ResourceHandler.h"

namespace rb {
namespace {

constexpr int kWarmUpFrames = 600;

void BM_AutoplayedLevel1(benchmark::State& state) {
    for (auto _ : state) {
        ResourceHandler::ResetForTests();
        bench::QuietServices services;
        Random::Seed(1);
        Scene scene;
        FrameLoop loop{scene};
        scene.System<InputSystem>().SetScreenSize({1280, 720});
        scene.System<Renderer>().SetScreenSize({1280, 720});
        ScriptedInputDriver& driver = scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
        std::FILE* quiet = std::fopen("/dev/null", "w");
        Autoplayer bot(scene, driver, AutoplayOptions{}, quiet);
        if (!scene.System<SceneManager>().LoadScene(0).ok()) throw std::runtime_error("the boot scene did not load");

        const auto start = std::chrono::steady_clock::now();
        int frames = 0, fightFrames = 0, measured = 0;
        uint64_t allocations = 0;
        while (bot.BeforeFrame()) {
            const bool fighting = bot.fighting();
            const uint64_t before = bench::AllocationCount();
            loop.RunFrame();
            ++frames;
            if (fighting && ++fightFrames > kWarmUpFrames) {
                allocations += bench::AllocationCount() - before;
                ++measured;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fclose(quiet);
        state.counters["game_s/wall_s"] = scene.time().time / wall;
        state.counters["frames"] = frames;
        state.counters["fight_frames"] = fightFrames;
        state.counters["allocs/frame"] = measured > 0 ? static_cast<double>(allocations) / measured : 0.0;
        state.counters["ended"] = bot.exitCode() == Autoplayer::kExitOk ? 1 : 0;
        ResourceHandler::ResetForTests();
    }
}
BENCHMARK(BM_AutoplayedLevel1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
