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

namespace rb {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNoWindow = 1;
constexpr int kExitBadScene = 2;
constexpr int kDefaultScreenshotFrames = 120;
constexpr const char* kDefaultScene = "showcase";

// The GL device dies with its context: it is detached from the renderer before the window closes,
// whichever way the run ends.
struct DeviceDetach {
    Renderer& renderer;
    ~DeviceDetach() { renderer.AttachDevice(nullptr); }
};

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

int RunWindowed(Scene& scene, FrameLoop& loop, const WindowRunOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    Window::Options windowOptions;
    windowOptions.visible = !screenshot;
    if (!options.warning.empty()) {
        windowOptions.title += " - " + options.warning;
        Log().warn("the window's title tells the player: {}", options.warning);
    }
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowOptions, &error);
    if (!window) {
        Log().error("cannot open the game window: {}", error);
        return kExitNoWindow;
    }
    if (!screenshot && window->videoDriver() == "offscreen")
        Log().warn("no display to show the window on: SDL runs offscreen");
    Log().info("window open: {} ({})", window->glVersion(), window->videoDriver());

    std::unique_ptr<GlDevice> device = GlDevice::Create(*window, &error);
    if (!device) {
        Log().error("cannot set up drawing: {}", error);
        return kExitNoWindow;
    }
    Renderer& renderer = scene.System<Renderer>();
    renderer.AttachDevice(std::move(device));
    const DeviceDetach detach{renderer};

    InputSystem& input = scene.System<InputSystem>();
    SdlInputDriver& driver = input.UseDriver<SdlInputDriver>(window->drawableSize());

    if (!LoadContentScene(scene, options.sceneName.empty() ? kDefaultScene : options.sceneName)) return kExitBadScene;
    loop.SetRenderEnabled(true);

    bool quit = false;
    // Made once: a lambda turned into a std::function every frame would allocate every frame.
    const std::function<void(const SDL_Event&)> onEvent = [&](const SDL_Event& e) {
        driver.HandleEvent(e);
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        if (e.key.keysym.sym == SDLK_ESCAPE) quit = true;
        if (e.key.keysym.sym == SDLK_F3) renderer.ToggleStats();
    };

    if (screenshot) {
        // Fixed frame times, as headless runs: the same command gives the same picture.
        const int frames = options.frames >= 0 ? options.frames : kDefaultScreenshotFrames;
        for (int i = 0; i < frames; ++i) {
            window->PumpEvents(onEvent);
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

    loop.RunPaced(
        [&] {
            window->PumpEvents(onEvent);
            return !quit && !window->closeRequested();
        },
        options.frames);
    std::printf("ran %d frames (%.2f s of game time)\n", scene.time().frameCount, scene.time().time);
    return kExitOk;
}

}  // namespace rb
