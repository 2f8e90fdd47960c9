#pragma once
// The windowed run of roadblaze: a 1280x720 window with the renderer and SDL input attached, the
// content scene loaded, frames paced until the window closes, or Quit in the pause menu (Escape
// pauses; without the feel layer it closes the window); or, with a screenshot path,
// a hidden window that renders a fixed number of frames (from the start, or from a moment of the
// game) and writes the last one to a PNG.
// In the browser the window is the page's canvas and the run never ends: RunWindowed returns once
// the page's frames are running, and the run (session included) stays for as long as the page.
#include <functional>
#include <memory>
#include <string>

namespace rb {

class Scene;
struct GameSession;

struct WindowRunOptions {
    int frames = -1;             // -1: until closed (screenshots: 120)
    std::string screenshotPath;  // non-empty: render hidden, write this PNG, exit
    std::string sceneName;       // content scene to load; empty: the first of the build list (boot)
    std::string warning;         // non-empty: shown in the window's title for the whole run
    // Set: a bot plays through the input driver already in use instead of the mouse and touch
    // screen; called before every frame, false ends the run.
    std::function<bool()> beforeFrame;
    // Set (screenshots): the frames run undrawn, as headless ones, until it holds after a frame;
    // then the bot's thumb leaves the screen and `frames` more frames are drawn. Exit code 1 when
    // the bot ends first or the moment does not come in the time a level may take.
    std::function<bool()> moment;
};

// Loads content/scenes/<name>.json into the scene; false (errors printed) when it cannot be.
bool LoadContentScene(Scene& scene, const std::string& name);
// Loads the scene at that place of the build list (content/scenes/index.json).
bool LoadBuildScene(Scene& scene, int buildIndex);

// Exit code: 0 done (in the browser: running), 1 no window or GL (or no moment), 2 bad scene.
int RunWindowed(std::unique_ptr<GameSession> session, const WindowRunOptions& options);

}  // namespace rb
