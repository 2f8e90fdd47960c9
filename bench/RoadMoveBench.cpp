// The treadmill road through one corner: the run's road of 12 pieces (tests/support/content/
// templates/run_road_twelve.json) with two of the run's cars in its convoy, on the real scene,
// loop and physics, over 10,000 physics steps from the start of a level: recycles, the turn piece
// joining, the corner's rides, the road running on and the turn piece retiring. Reports the cost
// of a step (items are steps) and the heap allocations per step and per level. A level has been
// played through its corner first in the same scene, as the game scene keeps its pools from one
// level to the next; what a level still allocates is made on the step that begins its corner (the
// first play of its cars' skid marks, the dollies' first riders).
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
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "game/core/Level.h"
#include "game/player/Player.h"
#include "game/road/RoadMove.h"

namespace rb {
namespace {

constexpr int kStepsPerLevel = 10000;
constexpr float kStepSeconds = 0.02f;  // one physics step per frame

// Sets a reference field by its content name, as a level file would.
struct RefSetter final : FieldVisitor {
    std::string_view name;
    Object* target = nullptr;
    void Visit(std::string_view n, void* field, const FieldType& type, const FieldOptions&) override {
        if (n == name && type.kind == FieldKind::Ref) type.setRef(field, target);
    }
};

void SetRef(Component& component, std::string_view field, Object& target) {
    RefSetter setter;
    setter.name = field;
    setter.target = &target;
    component.Fields(setter);
}

struct RoadLevels {
    bench::QuietServices services;
    Scene scene;
    FrameLoop loop{scene};
    GameObject& levelObject = scene.CreateGameObject("Level");
    Level& level = levelObject.AddComponent<Level>();
    GameObject& playerObject = scene.CreateGameObject("Player", &levelObject.transform());
    Player& player = playerObject.AddComponent<Player>();
    GameObject* road = nullptr;
    GameObject* car = nullptr;
    GameObject* roadTemplate = nullptr;
    GameObject* carTemplate = nullptr;

    RoadLevels() {
        Random::Seed(11);
        ContentLibrary& library = scene.System<ContentLibrary>();
        library.SetFolder(std::filesystem::path(RB_SOURCE_DIR) / "tests" / "support" / "content");
        ContentErrors errors;
        roadTemplate = library.LoadTemplate("run_road_twelve", errors);
        carTemplate = library.LoadTemplate("run_road_car", errors);
        if (!roadTemplate || !carTemplate || !errors.empty()) throw std::runtime_error("the run's road did not load");
    }

    // A new level's road, the last one's gone: the player back at the start, the run started.
    RoadMove& NewLevel() {
        if (road) {
            if (Transform* attackPoints = levelObject.transform().Find("AttackPoints"))
                scene.DestroyImmediate(attackPoints->gameObject());
            scene.DestroyImmediate(*road);
        }
        playerObject.transform().SetPositionAndRotation(Vector3(0.0f), math::Euler(0.0f, -90.0f, 0.0f));
        GameObject& holder = scene.CreateGameObject("Road holder", &levelObject.transform());
        holder.SetActive(false);
        road = &holder;
        GameObject& copy = scene.Instantiate(*roadTemplate, &holder.transform());
        Transform& convoy = *copy.transform().Find("Convoy");
        for (float lane : {-6.0f, 6.0f})
            scene.Instantiate(*carTemplate, &convoy).transform().SetLocalPosition({0.0f, 0.0f, lane});
        RoadMove& move = *copy.GetComponent<RoadMove>();
        SetRef(move, "_level", level);
        SetRef(move, "_player", player);
        holder.SetActive(true);
        level.LevelStarted = true;
        return move;
    }
};

void BM_RoadThroughOneCorner(benchmark::State& state) {
    auto levels = std::make_unique<RoadLevels>();
    levels->NewLevel();
    levels->loop.RunFrames(kStepsPerLevel, kStepSeconds);  // the first level's corner grows the pools

    int64_t steps = 0;
    uint64_t allocations = 0;
    int corners = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RoadMove& road = levels->NewLevel();
        state.ResumeTiming();
        const uint64_t before = bench::AllocationCount();
        levels->loop.RunFrames(kStepsPerLevel, kStepSeconds);
        allocations += bench::AllocationCount() - before;
        steps += kStepsPerLevel;
        corners += road.heading() == RoadPartType::Turn ? 1 : 0;
    }
    state.SetItemsProcessed(steps);
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["allocs/level"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["corners/level"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoadThroughOneCorner)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
