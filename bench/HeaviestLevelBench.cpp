// The heaviest level of the game's own content, played by the autoplayer headless from the boot
// scene to its end window, and the same level loaded again and again.
//
// BM_HeaviestLevel times the engine's frame alone (FrameLoop::RunFrame with rendering off: input,
// the fixed steps with their FixedUpdate, physics and contacts, Update, sequences and delayed calls,
// tweens and animators, LateUpdate with the UI's layout and 2D geometry and the effects'
// simulation, the end-of-frame systems and the destruction of what was destroyed). The autoplayer's reading of the screen before each frame and
// the counting of what is alive after it are outside the timer; no sound card is attached. Counters:
//   ms/frame, ms/frame_p99, ms/frame_max  the fight's frames, from the tap on play to the end window
//   allocs/frame                          heap allocations per fight frame after the warm-up
//   alloc_frames                          how many of those frames allocated at all
//   game_s/wall_s                         game time over the engine's frame time
//   game_s/wall_s_with_bot                game time over the engine's and the autoplayer's time
//   peak_cars, peak_soldiers, peak_drivers, peak_helicopters   alive at once (the drivers are not
//                                         counted among the soldiers)
//   peak_effects, peak_particles, peak_moving_bodies   effects playing, particles alive and
//                                         dynamic bodies awake at once
//   seed, won, kills, hp_left             the run measured and how it ended
// BM_LevelLoad times what a level load costs once the template has been read: from the host's
// LoadLevel (instantiating the template under the level holder) to the level's "loaded" event,
// the frames between included (the old level is removed before the clock starts).
// instantiate_ms is LoadLevel alone; template_read_ms is the first read of the level's files into
// a fresh content library (every template it places included), which a player pays once a level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplayer.h"
#include "bench/AllocationCounter.h"
#include "bench/QuietServices.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/LevelLaunch.h"
#include "game/core/LevelManagerBase.h"
#include "game/core/LevelManagerController.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDriver.h"
#include "game/enemies/HelicopterAdditionalAnimations.h"
#include "game/road/RoadCar.h"

namespace rb {
namespace {

// The level played: game_level_<N>, the heaviest by what the levels held when this was written.
// Level 10's convoy starts with 10 cars (two more in reserve) carrying 28 soldiers and 8 drivers,
// three of the cars helicopters (one the boss's); levels 6 to 9 hold 8 cars, 18 to 20 soldiers and
// at most 2 helicopters. peak_cars and peak_soldiers show what the run had alive at once.
constexpr int kHeaviestLevel = 10;
constexpr std::array<uint64_t, 5> kSeeds{1, 2, 3, 4, 5};
// The fight's first 10 s are the warm-up: pools, glyph caches and scratch lists filling.
constexpr int kWarmUpFrames = 600;
// The autoplayer gives a level 900 game seconds; the frame times are kept for all of them.
constexpr size_t kMostFightFrames = 900 * 60 + 600;
// What is alive is counted every 0.1 s of the fight: cars and soldiers live far longer than that.
constexpr int kPeakEveryFrames = 6;

std::string LevelTemplate(int level) { return "game_level_" + std::to_string(level); }

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The game as the headless runner starts it, with the level launch asking for `level`.
struct HeadlessGame {
    HeadlessGame(int level, uint64_t seed) {
        ResourceHandler::ResetForTests();
        LevelLaunch& launch = LevelLaunch::Current();
        launch.managerType = LevelManagerBaseType::Templates;
        launch.debugLevel = LevelTemplate(level);
        services = std::make_unique<bench::QuietServices>();
        Random::Seed(seed);
        scene = std::make_unique<Scene>();
        loop = std::make_unique<FrameLoop>(*scene);
        scene->System<InputSystem>().SetScreenSize({1280, 720});
        scene->System<Renderer>().SetScreenSize({1280, 720});
        driver = &scene->System<InputSystem>().UseDriver<ScriptedInputDriver>();
    }
    ~HeadlessGame() {
        loop.reset();
        scene.reset();
        services.reset();
        LevelLaunch::Current() = LevelLaunch{};
        ResourceHandler::ResetForTests();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Boot() {
        if (!scene->System<SceneManager>().LoadScene(0).ok()) throw std::runtime_error("the boot scene did not load");
    }

    std::unique_ptr<bench::QuietServices> services;  // outlives the scene's last commit
    std::unique_ptr<Scene> scene;
    std::unique_ptr<FrameLoop> loop;
    ScriptedInputDriver* driver = nullptr;
};

// What is alive in the scene at once, at its most over the run.
class PeakCounter {
public:
    void Sample(const Scene& scene) {
        _cars.clear();
        scene.FindObjectsOfType(_cars);
        _peakCars = std::max(_peakCars, static_cast<int>(std::count_if(_cars.begin(), _cars.end(),
                                                                        [](const RoadCar* c) { return c->IsAlive(); })));
        _enemies.clear();
        scene.FindObjectsOfType(_enemies);
        int soldiers = 0, drivers = 0;
        for (const Enemy* enemy : _enemies) {
            if (!enemy->IsAlive()) continue;
            ++(dynamic_cast<const EnemyDriver*>(enemy) ? drivers : soldiers);
        }
        _peakSoldiers = std::max(_peakSoldiers, soldiers);
        _peakDrivers = std::max(_peakDrivers, drivers);
        _helicopters.clear();
        scene.FindObjectsOfType(_helicopters);
        _peakHelicopters = std::max(
            _peakHelicopters, static_cast<int>(std::count_if(_helicopters.begin(), _helicopters.end(),
                                                             [](const HelicopterAdditionalAnimations* h) {
                                                                 return h->IsRotorSpinning();
                                                             })));
        _effects.clear();
        scene.FindObjectsOfType(_effects);
        int playing = 0, particles = 0;
        for (const Effect* effect : _effects) {
            if (!effect->isPlaying()) continue;
            ++playing;
            if (const auto* system = dynamic_cast<const ParticleSystem*>(effect)) particles += system->particleCount();
        }
        _peakEffects = std::max(_peakEffects, playing);
        _peakParticles = std::max(_peakParticles, particles);
        _bodies.clear();
        scene.FindObjectsOfType(_bodies);
        _peakMovingBodies = std::max(_peakMovingBodies, static_cast<int>(std::count_if(
                                                            _bodies.begin(), _bodies.end(), [](const Rigidbody* b) {
                                                                return !b->isKinematic() && !b->IsSleeping();
                                                            })));
    }

    void Report(benchmark::State& state) const {
        state.counters["peak_cars"] = _peakCars;
        state.counters["peak_soldiers"] = _peakSoldiers;
        state.counters["peak_drivers"] = _peakDrivers;
        state.counters["peak_helicopters"] = _peakHelicopters;
        state.counters["peak_effects"] = _peakEffects;
        state.counters["peak_particles"] = _peakParticles;
        state.counters["peak_moving_bodies"] = _peakMovingBodies;
    }

private:
    std::vector<RoadCar*> _cars;
    std::vector<Enemy*> _enemies;
    std::vector<HelicopterAdditionalAnimations*> _helicopters;
    std::vector<Effect*> _effects;
    std::vector<Rigidbody*> _bodies;
    int _peakCars = 0, _peakSoldiers = 0, _peakDrivers = 0, _peakHelicopters = 0;
    int _peakEffects = 0, _peakParticles = 0, _peakMovingBodies = 0;
};

// The autoplayer's line for the level it finished, read back from what it printed.
nlohmann::json LevelLine(const std::string& printed) {
    nlohmann::json found;
    for (size_t at = 0; at < printed.size();) {
        const size_t end = std::min(printed.find('\n', at), printed.size());
        nlohmann::json line = nlohmann::json::parse(printed.substr(at, end - at), nullptr, false);
        if (line.is_object() && line.contains("result")) found = std::move(line);
        at = end + 1;
    }
    return found;
}

int IntOr(const nlohmann::json& line, const char* key, int otherwise) {
    return line.is_object() && line.contains(key) && line[key].is_number() ? line[key].get<int>() : otherwise;
}

// One autoplayed run of `level` on `seed`, its figures put in `state`. True when the bot won.
bool PlayLevel(benchmark::State& state, int level, uint64_t seed) {
    HeadlessGame game(level, seed);
    char* printed = nullptr;
    size_t printedSize = 0;
    std::FILE* out = open_memstream(&printed, &printedSize);
    if (!out) throw std::runtime_error("no memory stream for the autoplayer's lines");
    {
        Autoplayer bot(*game.scene, *game.driver, AutoplayOptions{}, out);
        game.Boot();
        PeakCounter peaks;
        std::vector<double> fightMs;
        fightMs.reserve(kMostFightFrames);
        double engineSeconds = 0.0, botSeconds = 0.0;
        int frames = 0, fightFrames = 0, measured = 0, allocatingFrames = 0;
        uint64_t allocations = 0;
        for (;;) {
            const auto botStart = Clock::now();
            const bool more = bot.BeforeFrame();
            botSeconds += SecondsSince(botStart);
            if (!more) break;
            const bool fighting = bot.fighting();
            const uint64_t before = bench::AllocationCount();
            const auto frameStart = Clock::now();
            game.loop->RunFrame();
            const double frameSeconds = SecondsSince(frameStart);
            const uint64_t allocated = bench::AllocationCount() - before;
            engineSeconds += frameSeconds;
            ++frames;
            if (!fighting) continue;
            if (fightMs.size() < fightMs.capacity()) fightMs.push_back(frameSeconds * 1e3);
            if (++fightFrames > kWarmUpFrames) {
                allocations += allocated;
                allocatingFrames += allocated > 0 ? 1 : 0;
                ++measured;
            }
            if (fightFrames % kPeakEveryFrames == 1) peaks.Sample(*game.scene);
        }
        const double gameSeconds = game.scene->time().time;

        double sum = 0.0;
        for (double ms : fightMs) sum += ms;
        std::sort(fightMs.begin(), fightMs.end());
        const auto percentile = [&fightMs](double p) {
            return fightMs.empty() ? 0.0
                                   : fightMs[std::min(fightMs.size() - 1, static_cast<size_t>(p * fightMs.size()))];
        };
        state.counters["ms/frame"] = fightMs.empty() ? 0.0 : sum / fightMs.size();
        state.counters["ms/frame_p99"] = percentile(0.99);
        state.counters["ms/frame_max"] = fightMs.empty() ? 0.0 : fightMs.back();
        state.counters["allocs/frame"] = measured > 0 ? static_cast<double>(allocations) / measured : 0.0;
        state.counters["alloc_frames"] = allocatingFrames;
        state.counters["game_s/wall_s"] = gameSeconds / engineSeconds;
        state.counters["game_s/wall_s_with_bot"] = gameSeconds / (engineSeconds + botSeconds);
        state.counters["frames"] = frames;
        state.counters["fight_frames"] = fightFrames;
        peaks.Report(state);
        state.counters["ended"] = bot.exitCode() == Autoplayer::kExitOk ? 1 : 0;
    }
    std::fclose(out);
    const nlohmann::json line = LevelLine(printed ? std::string(printed, printedSize) : std::string());
    std::free(printed);
    const bool won = line.is_object() && line.value("result", "") == "won";
    state.counters["seed"] = static_cast<double>(seed);
    state.counters["won"] = won ? 1 : 0;
    state.counters["kills"] = IntOr(line, "kills", -1);
    state.counters["hp_left"] = IntOr(line, "hp_left", -1);
    return won;
}

// The whole level is what is measured: seeds are played in turn until the autoplayer, held to a
// person's skill, wins one (the hardest levels are not won on every seed); the figures are that
// run's, or the last seed's if none is won.
void BM_HeaviestLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (uint64_t seed : kSeeds)
            if (PlayLevel(state, level, seed)) break;
}
BENCHMARK(BM_HeaviestLevel)->Arg(kHeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double readSeconds = 0.0;
    {
        Scene fresh;
        ContentErrors errors;
        const auto start = Clock::now();
        const GameObject* root = fresh.System<ContentLibrary>().LoadTemplate(LevelTemplate(level), errors);
        readSeconds = SecondsSince(start);
        if (!root) throw std::runtime_error(LevelTemplate(level) + " did not load: " + errors.ToString());
    }

    HeadlessGame game(level, kSeeds.front());
    game.Boot();
    game.loop->RunFrames(120);  // through the boot scene into the game scene, its level loaded
    const auto* controller = game.scene->FindObjectOfType<LevelManagerController>();
    if (!controller) throw std::runtime_error("the game scene has no level host");
    LevelManagerBase* manager = &controller->Current();
    bool loaded = false;
    manager->OnLevelLoaded.Add(&loaded, [&loaded] { loaded = true; });

    int loadFrames = 0;
    double instantiateSeconds = 0.0;
    for (auto _ : state) {
        manager->UnloadLevel();  // the old level's destruction is not the new one's load
        game.scene->FlushDestroyed();
        loaded = false;
        const auto start = Clock::now();
        manager->LoadLevel();
        instantiateSeconds += SecondsSince(start);
        int frames = 0;
        while (!loaded && frames < 60) {
            game.loop->RunFrame();
            ++frames;
        }
        state.SetIterationTime(SecondsSince(start));
        if (!loaded) throw std::runtime_error(LevelTemplate(level) + " never said it was loaded");
        loadFrames = frames;
    }
    manager->OnLevelLoaded.Remove(&loaded);
    state.counters["template_read_ms"] = readSeconds * 1e3;
    state.counters["instantiate_ms"] = instantiateSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["frames_to_loaded"] = loadFrames;
}
BENCHMARK(BM_LevelLoad)->Arg(kHeaviestLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
