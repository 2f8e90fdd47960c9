// Loading content: a generated scene of 2,000 objects (250 five-object car templates placed with
// overrides, and 250 three-object groups of plain objects), read, built, referenced and woken.
// Goal: under 50 ms for the whole load. Reports time and heap allocations per load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"

namespace rb {
namespace {

// A part with a typical spread of tuned fields and references.
class BenchPart final : public Component {
public:
    float _speed = 1.0f;
    int _count = 0;
    Vector3 _offset{0.0f};
    Color _tint = Color::White();
    // Both kinds of reference are filled from JSON by name: the generated files give an object's
    // "id" for `_target` and a "path" such as "Car/FL" for each entry of `_points`.
    Ref<GameObject> _target;
    std::vector<Ref<Transform>> _points;
    // The names passed to the visitor are the keys the generated JSON uses, so renaming one here
    // means renaming it in the template and scene text below too.
    void Fields(FieldVisitor& v) override {
        v("_speed", _speed, Range{0.0f, 100.0f});
        v("_count", _count);
        v("_offset", _offset);
        v("_tint", _tint);
        v("_target", _target);
        v("_points", _points);
    }
};
// Registers the part under the type string that every "components" and "overrides" entry below
// spells out.
const ComponentRegistration<BenchPart> kBenchPart{"ContentBench.Part"};

constexpr int kCars = 250;    // 5 objects each
constexpr int kGroups = 250;  // 3 objects each
// 250 * 5 + 250 * 3 = 2000. The 5 and 3 are the object counts written into the JSON below, root
// included. Nothing checks them against the loaded scene, so change both together.
constexpr int kObjects = kCars * 5 + kGroups * 3;

// Writes the template and the scene into a temporary folder of its own, and deletes that folder
// when destroyed.
class GeneratedContent {
public:
    GeneratedContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rb-content-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer;
        // `pattern` then holds the real folder name.
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        // The loads find their files by these subfolders: template "car" is templates/car.json and
        // scene "big" is scenes/big.json.
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "scenes");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // anything loads it.
        std::ofstream(root / "templates/car.json") << R"({"name": "Car", "id": "car",
            "components": [{"type": "ContentBench.Part", "_speed": 20, "_target": {"id": "car"},
                            "_points": [{"path": "Car/FL"}, {"path": "Car/FR"}, {"path": "Car/BL"}, {"path": "Car/BR"}]}],
            "children": [
                {"name": "FL", "transform": {"position": [-1, 0, 1]}, "components": [{"type": "ContentBench.Part", "_target": {"id": "car"}}]},
                {"name": "FR", "transform": {"position": [1, 0, 1]}, "components": [{"type": "ContentBench.Part", "_target": {"id": "car"}}]},
                {"name": "BL", "transform": {"position": [-1, 0, -1]}, "components": [{"type": "ContentBench.Part", "_target": {"id": "car"}}]},
                {"name": "BR", "transform": {"position": [1, 0, -1]}, "components": [{"type": "ContentBench.Part", "_target": {"id": "car"}}]}
            ]})";
        std::string scene = R"({"objects": [)";
        for (int i = 0; i < kCars; ++i) {
            // The first car takes no comma. The groups below always start with one, so at least
            // one car has to come before them.
            scene += i ? ",\n" : "\n";
            // Car i stands at z = 4 * i with speed i % 90 (car 95 gets 5), which stays inside the
            // field's 0 to 100 range. The second override reaches into the placed template and
            // changes only its FL child.
            scene += R"({"template": "car", "name": "Car )" + std::to_string(i) + R"(", "id": "car)" + std::to_string(i) +
                     R"(", "transform": {"position": [0, 0, )" + std::to_string(i * 4) + R"(]},
                 "overrides": [{"type": "ContentBench.Part", "_speed": )" + std::to_string(i % 90) +
                     R"(}, {"object": "FL", "type": "ContentBench.Part", "_count": 2}]})";
        }
        for (int i = 0; i < kGroups; ++i) {
            const std::string id = "g" + std::to_string(i);
            // Group i points at car i % kCars, so the id exists even if groups outnumber cars.
            // Child A refers back to its group by id, and B finds A by path.
            scene += R"(,
                {"name": "Group )" + std::to_string(i) + R"(", "id": ")" + id + R"(", "layer": "Default", "tag": "Prop",
                 "transform": {"position": [5, 0, )" + std::to_string(i) + R"(], "rotation": [0, 90, 0]},
                 "components": [{"type": "ContentBench.Part", "_count": 3, "_tint": "#FF8000", "_offset": [1, 2, 3],
                                 "_target": {"id": "car)" + std::to_string(i % kCars) + R"("}}],
                 "children": [{"name": "A", "components": [{"type": "ContentBench.Part", "_target": {"id": ")" + id + R"("}}]},
                              {"name": "B", "components": [{"type": "ContentBench.Part", "_points": [{"path": "Group )" +
                     std::to_string(i) + R"(/A"}]}]}]})";
        }
        std::ofstream(root / "scenes/big.json") << scene << "\n]}\n";
    }
    ~GeneratedContent() {
        // The error_code overload reports failure without throwing, as a destructor must.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

const GeneratedContent& Content() {
    // Built on the first call and shared by both benchmarks; the folder is removed at normal
    // program exit.
    static const GeneratedContent content;
    return content;
}

// Templates already read (they are read once per world): the load of a level in a running game.
void BM_LoadScene2000Objects(benchmark::State& state) {
    Scene scene;
    FrameLoop loop(scene);
    scene.System<ContentLibrary>().SetFolder(Content().root);
    SceneManager& manager = scene.System<SceneManager>();
    // This untimed load gets the template read. Its objects stay, so each measured load builds
    // beside them.
    if (!manager.LoadScene("big").ok()) {
        state.SkipWithError("the generated scene does not load");
        return;
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        // Additive leaves the first copy in place, and the handle lets the cleanup unload just
        // this one.
        SceneLoadResult result = manager.LoadScene("big", LoadSceneMode::Additive);
        // Taken before the cleanup, so the allocations of unloading and of the extra frame are not
        // counted.
        allocations += bench::AllocationCount() - before;
        state.PauseTiming();
        manager.UnloadScene(result.handle);
        loop.RunFrame();  // frees what was destroyed
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
    state.counters["allocs/load"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

// A fresh world each time: the template is read as well.
void BM_LoadScene2000ObjectsCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the world can be destroyed at a chosen point, while the timer is
        // paused.
        auto scene = std::make_unique<Scene>();
        scene->System<ContentLibrary>().SetFolder(Content().root);
        // Fetched before the timer resumes, which leaves LoadScene as the only work timed.
        SceneManager& manager = scene->System<SceneManager>();
        state.ResumeTiming();
        if (!manager.LoadScene("big").ok()) state.SkipWithError("the generated scene does not load");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_LoadScene2000ObjectsCold)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
