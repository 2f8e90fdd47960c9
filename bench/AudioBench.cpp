// What sound costs: the mixer at full load for one second of audio (the sound card's blocks of
// 512 frames), a game frame's mix with sounds started in it, and a frame of the game's own sounds
// with cues played through the sound board. Every figure reports heap allocations; after the warm-up
// they must be 0. "core share" is the time taken over the length of the audio mixed: the goal is
// well under 1 % of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "game/feel/SoundBoard.h"

namespace rb {
namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr int kCardBlock = 512;

std::shared_ptr<AudioClip> Loop(float hz) {
    std::vector<float> s(static_cast<size_t>(kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
    return std::make_shared<AudioClip>("loop", std::move(s), true);
}

template <class Work>
void Measured(uint64_t& allocations, Work&& work) {
    const uint64_t before = bench::AllocationCount();
    work();
    allocations += bench::AllocationCount() - before;
}

// 64 looping sounds started (the mixer hears its 32 newest, panned and pitched apart); one second
// of audio mixed per iteration in the card's blocks.
void BM_MixOneSecondOf64Sounds(benchmark::State& state) {
    Mixer mixer;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 64; ++i) {
        clips.push_back(Loop(80.0f + 13.0f * static_cast<float>(i)));
        mixer.Play(*clips.back(), {.volume = 0.5f, .pitch = 0.8f + 0.01f * static_cast<float>(i),
                                   .pan = -1.0f + static_cast<float>(i) / 32.0f});
    }
    std::vector<float> block(kCardBlock * 2);
    uint64_t allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Measured(allocations, [&] {
            for (int done = 0; done < kRate; done += kCardBlock) mixer.Mix(block.data(), std::min(kCardBlock, kRate - done));
        });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(block.data());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["voices"] = mixer.ActiveVoices();
    state.counters["allocs/s"] = static_cast<double>(allocations) / iterations;
    // Seconds of work per second of audio, as a share of one core.
    state.counters["core %"] = 100.0 * seconds / iterations;
}
BENCHMARK(BM_MixOneSecondOf64Sounds)->Unit(benchmark::kMillisecond);

// A game frame without a sound card: 800 frames mixed and eight sounds started, each taking the
// voice of an older one.
void BM_FrameOfMixingWithNewSounds(benchmark::State& state) {
    Mixer mixer;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 16; ++i) clips.push_back(Loop(100.0f + 20.0f * static_cast<float>(i)));
    for (int i = 0; i < Mixer::kVoiceLimit; ++i) mixer.Play(*clips[static_cast<size_t>(i % 16)], {});
    std::vector<float> frame(800 * 2);
    uint64_t allocations = 0;
    size_t next = 0;
    for (auto _ : state) {
        Measured(allocations, [&] {
            for (int i = 0; i < 8; ++i) mixer.Play(*clips[next++ % 16], {.pan = 0.3f});
            mixer.Mix(frame.data(), 800);
        });
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["stolen"] = static_cast<double>(mixer.stolenCount());
}
BENCHMARK(BM_FrameOfMixingWithNewSounds)->Unit(benchmark::kMicrosecond);

// The game's own sounds: the feel layer's board with every sound rendered, six cues played a frame
// (placed in the world), and the frame's mix, through the scene's frame loop.
void BM_FrameOfGameSounds(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene);
    GameObject* layer = scene.System<ContentLibrary>().Instantiate("feel_layer");
    if (!layer || !SoundBoard::Current()) {
        state.SkipWithError("the feel layer did not load");
        return;
    }
    SoundBoard& board = *SoundBoard::Current();
    const FeelCue cues[] = {FeelCue::ShotRifle, FeelCue::ShotEnemy, FeelCue::HitTick, FeelCue::Explosion,
                            FeelCue::KillConfirm, FeelCue::Coin};
    int frame = 0;
    const auto oneFrame = [&] {
        for (int c = 0; c < 6; ++c)
            board.PlayAt(cues[(frame + c) % 6], Vector3(static_cast<float>(c * 3 - 8), 0.0f, 12.0f));
        loop.RunFrame();
        ++frame;
    };
    for (int i = 0; i < 120; ++i) oneFrame();  // warm-up: every clip has been played once
    uint64_t allocations = 0;
    for (auto _ : state) Measured(allocations, oneFrame);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["voices"] = scene.System<AudioSystem>().ActiveVoices();
}
BENCHMARK(BM_FrameOfGameSounds)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
