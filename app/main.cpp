// roadblaze: the game, and its headless runner for tests, bots and benchmarks.
#include <cstdint>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Random.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitRuntimeFailure = 1;
constexpr int kExitBadInput = 2;

struct Options {
    bool headless = false;
    int frames = -1;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
};

int Run(const Options& options) {
    using namespace rb;
    if (options.seedGiven) Random::Seed(options.seed);

    if (!options.dataDir.empty()) {
        if (auto error = PrepareDataFolder(options.dataDir)) {
            Log().warn("{}; nothing will be saved this run", *error);
        } else {
            logging::AddFileSink((std::filesystem::path(options.dataDir) / "roadblaze.log").string());
        }
    }

    Scene scene;
    FrameLoop loop(scene);
    if (!options.headless)
        Log().info("the game window is not built yet: running the headless frame loop instead");

    const int frames = options.frames >= 0 ? options.frames : 600;
    loop.RunFrames(frames);
    std::printf("ran %d frames (%.2f s of game time)\n", scene.time().frameCount, scene.time().time);
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Roadblaze: ride the endless road and shoot your way through the waves."};
    Options options;
    app.add_flag("--headless", options.headless, "run without a window, as fast as the CPU allows");
    app.add_option("--frames", options.frames, "run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "seed of the engine's random generator")
        ->each([&](const std::string&) { options.seedGiven = true; });
    app.add_option("--data", options.dataDir, "data folder for the store, analytics and log");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitBadInput;
    }

    try {
        return Run(options);
    } catch (const std::exception& e) {
        rb::Log().critical("roadblaze stopped: {}", e.what());
        return kExitRuntimeFailure;
    }
}
