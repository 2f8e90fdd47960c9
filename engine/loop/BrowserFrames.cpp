// The frame loop in the browser: the page's animation frames (requestAnimationFrame, through
// emscripten's main loop) run the frames, since a page may not block. The browser has one main loop
// per page, so its state is this file's own.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <functional>

#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"

namespace rb {

namespace {

struct BrowserFrames {
    FrameLoop* loop = nullptr;
    std::function<bool()> keepGoing;
    int maxFrames = -1;
    int frame = 0;
    double lastMs = 0.0;
    bool resumed = true;  // the next frame counts as a normal frame (the first, or back from hidden)
};
BrowserFrames gFrames;

void RunOneFrame() {
    BrowserFrames& f = gFrames;
    if ((f.maxFrames >= 0 && f.frame >= f.maxFrames) || !f.keepGoing()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now();
    const float real = f.resumed ? FrameLoop::kHeadlessFrameSeconds : static_cast<float>((now - f.lastMs) / 1000.0);
    f.lastMs = now;
    f.resumed = false;
    ++f.frame;
    // As on the desktop, where the exception reaches main(): the run ends, saying why.
    try {
        f.loop->RunFrame(real);
    } catch (const std::exception& e) {
        Log().critical("roadblaze stopped: {}", e.what());
        emscripten_cancel_main_loop();
    }
}

// A hidden page runs no frames (its time does not pass for the game); back in view, the clock
// starts again from that moment.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        emscripten_pause_main_loop();
    } else {
        gFrames.resumed = true;
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

}  // namespace

void FrameLoop::RunPaced(const std::function<bool()>& keepGoing, int maxFrames) {
    gFrames.loop = this;
    gFrames.keepGoing = keepGoing;
    gFrames.maxFrames = maxFrames;
    gFrames.frame = 0;
    gFrames.resumed = true;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // A frame rate of 0 is the browser's own (the screen's refresh); no infinite loop is simulated,
    // so the call returns and the page's event loop goes on.
    emscripten_set_main_loop(RunOneFrame, 0, EM_FALSE);
}

}  // namespace rb
#endif
