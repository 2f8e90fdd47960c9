// libFuzzer target for the content loader. The input is content text: a scene beside fixed
// templates and assets it may place and point at, or (after a leading '#') a template and a
// settings asset that a fixed scene uses. Whatever the bytes, loading ends with errors or a
// woken scene, never a crash, a hang or a leak.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/TestComponents.h"

namespace {

void Write(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path gFixtures;
void RemoveFixtures() {
    std::error_code ec;
    std::filesystem::remove_all(gFixtures, ec);
}

// A content folder with a little of everything for fuzzed scenes to refer to (removed at exit).
std::filesystem::path Fixtures() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rb-content-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path root = pattern;
    gFixtures = root;
    std::atexit(RemoveFixtures);
    Write(root / "templates/wheel.json", R"({"name": "Wheel", "components": [{"type": "Probe", "_count": 1}]})");
    Write(root / "templates/car.json", R"({"name": "Car", "id": "car",
        "components": [{"type": "Probe", "_peer": {"path": "Car/Front", "type": "Probe"}, "_settings": {"asset": "Fast"}},
                       {"type": "Thing"}],
        "children": [{"template": "wheel", "name": "Front"}, {"template": "wheel", "name": "Back"}]})");
    Write(root / "templates/loop.json", R"({"name": "Loop", "children": [{"template": "loop"}]})");
    Write(root / "assets/Fast.json", R"({"type": "TestSettings", "_damage": 5, "_template": {"template": "car"}})");
    Write(root / "scenes/uses.json", R"({"objects": [{"template": "fuzzed", "overrides": [{"type": "Probe", "_count": 2}]},
        {"name": "P", "components": [{"type": "Probe", "_settings": {"asset": "Fuzzed"}, "_target": {"template": "fuzzed"}}]}]})");
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        rb::logging::SetLevel(spdlog::level::off);
        return Fixtures();
    }();
    const bool asScene = size == 0 || data[0] != '#';
    const std::string_view text(reinterpret_cast<const char*>(data) + (asScene ? 0 : 1), size - (asScene ? 0 : 1));
    if (!asScene) {
        Write(folder / "templates/fuzzed.json", text);
        Write(folder / "assets/Fuzzed.json", text);
    }

    rb::Scene scene;
    auto& library = scene.System<rb::ContentLibrary>();
    library.SetFolder(folder);
    rb::SceneBuild build(library, asScene ? "fuzzed" : "uses");
    const bool read = asScene ? build.BeginFromText(text) : build.Begin();
    if (read) build.BuildSome(INT_MAX);
    if (build.Finish()) build.Activate(1);
    else build.Discard();
    rb::contenttest::Waker::log().clear();
    return 0;
}
