#include "engine/render/gl/Window.h"

#include <SDL2/SDL.h>

#include "engine/render/gl/GlApi.h"

#ifdef __EMSCRIPTEN__
// web/page.js: a line across the top of the page.
extern "C" void rb_page_notice(const char* text);
#endif

namespace rb {

namespace {

// The GL each build asks for. The browser's canvas is as many pixels as the screen has (CSS size
// times the device pixel ratio), so text and lines stay sharp on a phone; the desktop window keeps
// screen pixels, input and the drawable one and the same size.
struct GlTarget {
    int profile;
    int major;
    int minor;
    Uint32 windowFlags;
    const char* name;
};
#ifdef __EMSCRIPTEN__
constexpr GlTarget kGl{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, SDL_WINDOW_ALLOW_HIGHDPI, "OpenGL ES 3.0 (WebGL2)"};
#else
constexpr GlTarget kGl{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0, "OpenGL 3.3 core"};
#endif

}  // namespace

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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGl.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGl.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGl.profile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The frame is drawn offscreen and copied to the window: a multisampled window buffer (the
    // browser's default) could not take that copy.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | kGl.windowFlags;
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
        return fail(std::string("cannot create an ") + kGl.name + " context");
    }
    SDL_GL_MakeCurrent(w->_window, static_cast<SDL_GLContext>(w->_context));
#ifdef __EMSCRIPTEN__
    // The browser shows each frame at its own animation frame: there is no swap interval to set.
#else
    if (epoxy_gl_version() < 33) {
        w.reset();
        if (error) *error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    // Vsync where the driver has it; the frame loop paces itself either way.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
#endif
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

Vector2Int Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

void Window::ShowNotice(const std::string& text) {
#ifdef __EMSCRIPTEN__
    rb_page_notice(text.c_str());
#else
    (void)text;  // the desktop's title already says it
#endif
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
