#include "engine/render/gl/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace rb {

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
    const auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // SDL video and its GL library stay loaded once started: SDL would otherwise unload the GL
    // driver with the last window, and a window opened later would load it all again.
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    if (!started) return fail("cannot start SDL video with OpenGL");
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No high-DPI drawable: screen pixels, input and the drawable stay one and the same size.
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->_window) {
        w.reset();
        return fail("cannot open a window");
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        w.reset();
        return fail("cannot create an OpenGL 3.3 core context");
    }
    SDL_GL_MakeCurrent(w->_window, static_cast<SDL_GLContext>(w->_context));
    if (epoxy_gl_version() < 33) {
        w.reset();
        if (error) *error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    // Vsync where the driver has it; the frame loop paces itself either way.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
}

void Window::PumpEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (handler) handler(e);
        if (e.type == SDL_QUIT) _closeRequested = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
    }
}

Vector2Int Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

std::string Window::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::string Window::glVersion() const {
    const auto* version = glGetString(GL_VERSION);
    const auto* renderer = glGetString(GL_RENDERER);
    return std::string(version ? reinterpret_cast<const char*>(version) : "?") + " / " +
           (renderer ? reinterpret_cast<const char*>(renderer) : "?");
}

}  // namespace rb
