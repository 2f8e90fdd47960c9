// roadblaze: the game, and its headless runner for tests, bots and benchmarks.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/content/ContentNames.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/math/Random.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/StoreCommitSystem.h"
#include "engine/store/StoreDump.h"

#include "app/Autoplayer.h"
#include "app/FeelRun.h"
#include "app/GameSession.h"
#include "app/ScreenshotMoment.h"
#include "app/WindowRun.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/render/Renderer.h"
#include "game/core/LevelLaunch.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitRuntimeFailure = 1;
constexpr int kExitBadInput = 2;

volatile std::sig_atomic_t gStopRequested = 0;
extern "C" void RequestStop(int) { gStopRequested = 1; }

struct Options {
    bool headless = false;
    int frames = -1;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string storePath;
    bool dumpStore = false;
    bool validate = false;
    std::string validateDir;
    std::string screenshotPath;
    std::string screenshotWhen;
    std::string sceneName;
    std::string contentDir;
    std::string debugLevel;
    std::string levelManager;
    bool autoplay = false;
    int levels = 1;
    std::string autoplayMode = "fight";
};

// Headless, the screen is the window's: the UI, the touches and the cameras agree on one size.
constexpr rb::Vector2Int kScreenSize{1280, 720};

// Every content error on its own line, then a summary; bad content is bad input.
int Validate(const std::string& dir) {
    const std::filesystem::path folder = dir.empty() ? rb::DefaultContentFolder() : std::filesystem::path(dir);
    const rb::ValidationReport report = rb::ValidateContent(folder);
    std::fputs(report.errors.ToString().c_str(), stdout);
    std::printf("%s\n", report.Summary(folder).c_str());
    return report.ok() ? kExitOk : kExitBadInput;
}

int Run(const Options& options) {
    using namespace rb;
    if (options.seedGiven) Random::Seed(options.seed);
    if (options.validate) return Validate(options.validateDir);

    const std::filesystem::path dataFolder =
        options.dataDir.empty() ? DefaultDataFolder() : std::filesystem::path(options.dataDir);
    const std::filesystem::path storeFile =
        options.storePath.empty() ? dataFolder / KeyValueStore::kFileName : std::filesystem::path(options.storePath);
    if (options.dumpStore) {
        if (auto error = DumpStore(storeFile, std::cout)) {
            Log().error("{}", *error);
            return kExitRuntimeFailure;
        }
        return kExitOk;
    }

    // Stopped from outside (Ctrl+C, a timeout, a bot's runner), a headless run still ends the
    // normal way, so the store commits what is pending. Caught from here on: a stop that comes
    // while the run is still starting (a slow machine, sounds being made) is no crash either.
    if (options.headless && options.screenshotPath.empty()) {
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
    }

    // The log goes to the data folder whether it was given or not; the store says for itself
    // whether it can be saved (it may live elsewhere with --store).
    if (auto error = PrepareDataFolder(dataFolder)) {
        Log().warn("{}; the log stays on the console this run", *error);
    } else {
        logging::AddFileSink((dataFolder / "roadblaze.log").string());
    }

    // Opens the store (a warning in the log when it falls back to memory) and commits it at exit.
    PlatformOptions platform;
    platform.dataFolder = dataFolder;
    platform.storeFile = storeFile;
    platform.controllerRumble = !options.headless;
    // On the heap: in the browser a windowed run outlives this function (see RunWindowed).
    auto session = std::make_unique<GameSession>(platform);
    Scene& scene = session->scene;
    FrameLoop& loop = session->loop;
    if (!options.contentDir.empty()) scene.System<ContentLibrary>().SetFolder(options.contentDir);
    LevelLaunch& launch = LevelLaunch::Current();
    launch.debugLevel = options.debugLevel;
    if (options.levelManager == "scenes") launch.managerType = LevelManagerBaseType::Scenes;
    if (options.levelManager == "templates") launch.managerType = LevelManagerBaseType::Templates;
    scene.System<StoreCommitSystem>();
    scene.System<InputSystem>().SetScreenSize(kScreenSize);
    scene.System<Renderer>().SetScreenSize(kScreenSize);

    // The bot plays through the scripted driver, in a window or not.
    // Shared with the window's frames, which in the browser outlive this function.
    std::shared_ptr<Autoplayer> bot;
    if (options.autoplay) {
        AutoplayOptions play;
        play.levels = options.levels;
        play.fight = options.autoplayMode != "idle";
        ScriptedInputDriver& driver = scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
        bot = std::make_shared<Autoplayer>(scene, driver, play);
    }
    // A player must see that progress is not being saved, not only the log.
    const KeyValueStore& store = session->services.store();
    const std::string warning = store.persistent() || store.warning().empty()
                                    ? std::string()
                                    : "progress is not being saved this run (see roadblaze.log)";
    if (!options.headless || !options.screenshotPath.empty()) {
        WindowRunOptions window{options.frames, options.screenshotPath, options.sceneName, warning, {}, {}};
        if (bot) window.beforeFrame = [bot] { return bot->BeforeFrame(); };
        if (const auto kind = ScreenshotMoment::Named(options.screenshotWhen)) {
            auto moment = std::make_shared<ScreenshotMoment>(scene, *kind);
            window.moment = [moment] { return moment->HasCome(); };
        }
        Autoplayer* played = bot.get();
        const int code = RunWindowed(std::move(session), window);
        return code == kExitOk && played ? played->exitCode() : code;
    }
    // The game starts where a player's does, at the start of the build list (the boot scene).
    if (options.sceneName.empty() ? !LoadBuildScene(scene, 0) : !LoadContentScene(scene, options.sceneName))
        return kExitBadInput;

    const FeelRun feel(scene, {.soundCard = false, .window = false});  // no card: the mixer runs frame by frame
    if (bot) {
        while (gStopRequested == 0 && bot->BeforeFrame()) loop.RunFrame();
        if (gStopRequested != 0) Log().info("stopped by a signal; saving and leaving");
        return gStopRequested != 0 ? kExitOk : bot->exitCode();
    }
    const int frames = options.frames >= 0 ? options.frames : 600;
    for (int i = 0; i < frames && gStopRequested == 0; ++i) loop.RunFrame();
    if (gStopRequested != 0) Log().info("stopped by a signal; saving and leaving");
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
    app.add_option("--store", options.storePath, "store file to use instead of the one in the data folder");
    app.add_flag("--dump-store", options.dumpStore, "print every saved key, its type and value as JSON lines, then exit");
    CLI::Option* screenshot =
        app.add_option("--screenshot", options.screenshotPath, "render --frames frames (default 120) unseen, save a PNG");
    app.add_option("--screenshot-when", options.screenshotWhen,
                   "count the --frames from this moment of the game on; the frames before it run undrawn")
        ->check(CLI::IsMember(
            std::vector<std::string>(rb::ScreenshotMoment::kNames.begin(), rb::ScreenshotMoment::kNames.end())))
        ->needs(screenshot);
    app.add_option("--scene", options.sceneName, "content scene to run (default: the boot scene, then the game)");
    app.add_option("--content", options.contentDir, "content folder to load everything from (default: the game's)");
    app.add_option("--debug-level", options.debugLevel, "level template (or level scene) to play instead of the saved one");
    app.add_option("--level-manager", options.levelManager, "keep the levels as templates or as scenes")
        ->check(CLI::IsMember({"templates", "scenes"}));
    app.add_flag("--autoplay", options.autoplay, "a bot plays through the touch screen, as a person does");
    app.add_option("--levels", options.levels, "levels the bot plays to their end before it leaves")
        ->check(CLI::PositiveNumber);
    app.add_option("--autoplay-mode", options.autoplayMode, "fight: the bot aims and fires; idle: it taps play, then waits")
        ->check(CLI::IsMember({"fight", "idle"}));
    CLI::Option* validate = app.add_option("--validate", options.validateDir,
                                           "check all content (default: the game's content folder), print every "
                                           "error, exit 2 if there are any")
                                ->expected(0, 1);

    try {
        app.parse(argc, argv);
        options.validate = validate->count() > 0;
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
