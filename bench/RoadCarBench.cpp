// A frame of a road fight: 12 cars of the run's content (a driver and two gunners each), four
// weaving in the convoy, four on a long drive to their slots and four swinging at them while their
// gunners fire at the player, on the real scene, loop and physics. Reports the cost and the heap
// allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "bench/QuietServices.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/BulletPool.h"
#include "game/combat/CharacterData.h"
#include "game/player/Player.h"
#include "game/road/FightPosition.h"
#include "game/road/RoadCar.h"

namespace rb {
namespace {

constexpr int kCarsPerState = 4;

struct RoadFight {
    bench::QuietServices services;
    Scene scene;
    FrameLoop loop{scene};
    Player* player = nullptr;

    RoadFight() {
        Random::Seed(9);
        ContentLibrary& library = scene.System<ContentLibrary>();
        library.SetFolder(std::filesystem::path(RB_SOURCE_DIR) / "tests" / "support" / "content");
        GameObject& level = scene.CreateGameObject("Level");
        GameObject& road = scene.CreateGameObject("Road", &level.transform());
        road.transform().SetPosition({0.0f, -0.5f, 0.0f});
        road.AddComponent<BoxCollider>().SetSize({12000.0f, 1.0f, 200.0f});

        ContentErrors errors;
        // A player who stands the whole run, and the pool of the soldiers' rifle bullets.
        auto playerData = library.LoadAsset<CharacterData>("run_PlayerData");
        if (!playerData) throw std::runtime_error("the run's player data did not load");
        playerData->HitPoints = 1 << 30;
        GameObject* target = library.Instantiate("run_player_target");
        GameObject* bullets = library.Instantiate("run_soldier_pool");
        if (!target || !bullets) throw std::runtime_error("the run's player target or soldier pool did not load");
        target->transform().SetPosition({15.0f, 0.0f, 10.0f});
        player = target->GetComponent<Player>();
        BulletPool* pool = bullets->GetComponent<BulletPool>();

        GameObject* car = library.LoadTemplate("run_road_car", errors);
        GameObject* slot = library.LoadTemplate("run_fight_position", errors);
        if (!car || !slot || !errors.empty()) throw std::runtime_error("the run's road car did not load");
        for (int i = 0; i < 3 * kCarsPerState; ++i) {
            const int group = i / kCarsPerState;  // 0 convoy, 1 driving, 2 attacking
            const float lane = 10.0f * static_cast<float>(i % kCarsPerState);
            GameObject& holder = scene.CreateGameObject("Convoy slot", &level.transform());
            holder.transform().SetPosition({group == 1 ? -5000.0f : lane, 0.0f, -10.0f * static_cast<float>(group)});
            RoadCar& roadCar = *scene.Instantiate(*car, &holder.transform()).GetComponent<RoadCar>();
            if (group == 0) continue;
            GameObject& position = scene.Instantiate(*slot, &level.transform());
            position.transform().SetPosition({lane, 0.0f, -10.0f * static_cast<float>(group)});
            roadCar.StartMove(*position.GetComponent<FightPosition>(), player, pool);
        }
    }
};

void BM_RoadCarsFrame(benchmark::State& state) {
    auto fight = std::make_unique<RoadFight>();
    fight->loop.RunFrames(600);  // the attacks are under way, every pool at its size
    int64_t frames = 0;
    const int hitPointsBefore = fight->player->CurrentHitPoints();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        fight->loop.RunFrame();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Proof that the gunners were firing all along: the player's hit points lost per frame.
    state.counters["damage/frame"] =
        static_cast<double>(hitPointsBefore - fight->player->CurrentHitPoints()) / static_cast<double>(frames);
}
BENCHMARK(BM_RoadCarsFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
