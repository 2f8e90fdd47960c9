#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (engine-internal; game code never
// includes it). Without a display SDL may fall back to its offscreen driver, which still gives a GL
// context, so screenshots work anywhere Mesa does. In the browser it is the page's canvas, with an
// OpenGL ES 3.0 (WebGL2) context, filling the page.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Types.h"

union SDL_Event;
struct SDL_Window;

namespace rb {

class Window {
public:
    struct Options {
        std::string title = "Roadblaze";
        int width = 1280;
        int height = 720;
        bool visible = true;
        bool resizable = true;
        bool vsync = true;
    };

    // Null, with the reason, when no window or GL 3.3 core context can be had.
    static std::unique_ptr<Window> Open(const Options& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every pending event to `handler`, then notes window-close requests.
    void PumpEvents(const std::function<void(const SDL_Event&)>& handler);
    bool closeRequested() const { return _closeRequested; }
    void RequestClose() { _closeRequested = true; }

    // The drawable in pixels; the window in SDL's window coordinates (mouse events), which are
    // CSS pixels in the browser and the same as the drawable on the desktop.
    Vector2Int drawableSize() const;
    Vector2Int windowSize() const;
    // A line the player must see for the whole run (progress not being saved): on the page in the
    // browser, where the tab's title is out of sight; the desktop puts it in the title instead.
    void ShowNotice(const std::string& text);
    void Swap();
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
    std::string glVersion() const;

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _closeRequested = false;
};

}  // namespace rb
