#include "app/WindowRun.h"

#include <cstdio>
#include <functional>

#include <SDL2/SDL.h>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputDriver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/Window.h"

#include "app/FeelRun.h"
#include "app/GameSession.h"
#include "app/PageReport.h"

namespace rb {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNoWindow = 1;
constexpr int kExitBadScene = 2;
constexpr int kExitNoMoment = 1;
constexpr int kDefaultScreenshotFrames = 120;
// A moment may take as long to come as a level may take to play (the autoplayer's limit).
constexpr int kMomentWaitFrames = 900 * 60;

// What a windowed run holds, in the order it goes: the GL device dies with its context, so it is
// detached from the renderer before the window closes, and the window closes before the session
// (its scene and store) goes, whichever way the run ends.
struct WindowedRun {
    std::unique_ptr<GameSession> session;  // set only where the run outlives RunWindowed (the browser)
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
    std::function<void(const SDL_Event&)> onEvent;
    bool quit = false;
    std::unique_ptr<FeelRun> feel;  // sounds, pause and settings: gone before the window and the session

    WindowedRun() = default;
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;
    ~WindowedRun() {
        if (renderer) renderer->AttachDevice(nullptr);
    }
};

// Undrawn, the frames go as fast as headless ones (the camera rigs still follow at the end of
// each frame); drawing starts once the moment holds.
bool RunUntilMoment(Window& window, FrameLoop& loop, const WindowRunOptions& options,
                    const std::function<void(const SDL_Event&)>& onEvent) {
    loop.SetRenderEnabled(false);
    for (int i = 0; !options.moment(); ++i) {
        if (i == kMomentWaitFrames) {
            Log().error("the moment to take the screenshot at did not come in {} frames", kMomentWaitFrames);
            return false;
        }
        window.PumpEvents(onEvent);
        if (options.beforeFrame && !options.beforeFrame()) {
            Log().error("the autoplayer was done before the moment to take the screenshot at");
            return false;
        }
        loop.RunFrame(FrameLoop::kHeadlessFrameSeconds);
    }
    loop.SetRenderEnabled(true);
    return true;
}

}  // namespace

bool LoadContentScene(Scene& scene, const std::string& name) {
    const SceneLoadResult result = scene.System<SceneManager>().LoadScene(name);
    if (!result.ok()) {
        std::fputs(result.errors.ToString().c_str(), stderr);
        Log().error("the scene '{}' cannot be loaded", name);
        return false;
    }
    return true;
}

bool LoadBuildScene(Scene& scene, int buildIndex) {
    const SceneLoadResult result = scene.System<SceneManager>().LoadScene(buildIndex);
    if (!result.ok()) {
        std::fputs(result.errors.ToString().c_str(), stderr);
        Log().error("the scene {} of the build list cannot be loaded", buildIndex);
        return false;
    }
    return true;
}

int RunWindowed(std::unique_ptr<GameSession> session, const WindowRunOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    Scene& scene = session->scene;
    FrameLoop& loop = session->loop;
    Window::Options windowOptions;
    windowOptions.visible = !screenshot;
    if (!options.warning.empty()) {
        windowOptions.title += " - " + options.warning;
        Log().warn("the window's title tells the player: {}", options.warning);
    }
    std::string error;
    auto run = std::make_unique<WindowedRun>();
    run->window = Window::Open(windowOptions, &error);
    if (!run->window) {
        Log().error("cannot open the game window: {}", error);
        return kExitNoWindow;
    }
    Window& window = *run->window;
    if (!screenshot && window.videoDriver() == "offscreen")
        Log().warn("no display to show the window on: SDL runs offscreen");
    Log().info("window open: {} ({})", window.glVersion(), window.videoDriver());
    if (!options.warning.empty()) window.ShowNotice(options.warning);

    std::unique_ptr<GlDevice> device = GlDevice::Create(window, &error);
    if (!device) {
        Log().error("cannot set up drawing: {}", error);
        return kExitNoWindow;
    }
    Renderer& renderer = scene.System<Renderer>();
    renderer.AttachDevice(std::move(device));
    run->renderer = &renderer;

    InputSystem& input = scene.System<InputSystem>();
    // A bot keeps the driver it plays through; the window's size is still the screen's.
    SdlInputDriver* driver = nullptr;
    if (options.beforeFrame) {
        input.SetScreenSize(window.drawableSize());
    } else {
        driver = &input.UseDriver<SdlInputDriver>(window.drawableSize());
        driver->SetWindowSize(window.windowSize());
    }
    if constexpr (FrameLoop::kBrowserDrivesFrames) scene.System<PageReport>();

    const std::string sceneName = options.sceneName.empty() ? "of the build list's start" : options.sceneName;
    if (options.sceneName.empty() ? !LoadBuildScene(scene, 0) : !LoadContentScene(scene, options.sceneName))
        return kExitBadScene;
    if constexpr (FrameLoop::kBrowserDrivesFrames) PageReport::Say("scene " + sceneName + " loaded");
    loop.SetRenderEnabled(true);
    run->feel = std::make_unique<FeelRun>(scene, FeelRunOptions{.soundCard = !screenshot, .window = !screenshot});

    // Made once: a lambda turned into a std::function every frame would allocate every frame.
    run->onEvent = [&renderer, driver, quit = &run->quit, feel = run->feel.get()](const SDL_Event& e) {
        if (driver) driver->HandleEvent(e);
        feel->HandleEvent(e);
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        if (e.key.keysym.sym == SDLK_ESCAPE && !feel->TakesEscape()) *quit = true;
        if (e.key.keysym.sym == SDLK_F3) renderer.ToggleStats();
    };

    if (screenshot) {
        // Fixed frame times, as headless runs: the same command gives the same picture.
        const int frames = options.frames >= 0 ? options.frames : kDefaultScreenshotFrames;
        if (options.moment && !RunUntilMoment(window, loop, options, run->onEvent)) return kExitNoMoment;
        // From the moment on the picture is of the game alone, not of the bot's next tap.
        const std::function<bool()> beforeFrame = options.moment ? nullptr : options.beforeFrame;
        for (int i = 0; i < frames; ++i) {
            window.PumpEvents(run->onEvent);
            if (beforeFrame && !beforeFrame()) break;
            loop.RunFrame(FrameLoop::kHeadlessFrameSeconds);
        }
        if (frames == 0) loop.RunFrame(FrameLoop::kHeadlessFrameSeconds);
        if (!renderer.SaveScreenshot(options.screenshotPath, &error)) {
            Log().error("cannot save the screenshot: {}", error);
            return kExitNoWindow;
        }
        std::printf("wrote %s (%dx%d, %d frames)\n", options.screenshotPath.c_str(), renderer.screenSize().x,
                    renderer.screenSize().y, scene.time().frameCount);
        return kExitOk;
    }

    WindowedRun& kept = *run;
    // A copy: in the browser the frames outlive this call and the caller's options with it.
    loop.RunPaced(
        [&kept, beforeFrame = options.beforeFrame] {
            kept.window->PumpEvents(kept.onEvent);
            if (beforeFrame && !beforeFrame()) return false;
            return !kept.quit && !kept.feel->quitRequested() && !kept.window->closeRequested();
        },
        options.frames);
    if constexpr (FrameLoop::kBrowserDrivesFrames) {
        // The page's frames go on after this returns: the run and its session stay with the page.
        run->session = std::move(session);
        static std::unique_ptr<WindowedRun> pageRun;
        pageRun = std::move(run);
        return kExitOk;
    }
    std::printf("ran %d frames (%.2f s of game time)\n", scene.time().frameCount, scene.time().time);
    return kExitOk;
}

}  // namespace rb
