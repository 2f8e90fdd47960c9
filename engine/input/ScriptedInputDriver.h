#pragma once
// Plays a list of per-frame touch states: which fingers are down where, and which keys are held.
// Phases come from comparing frames, as with a real screen. Tests script drags and taps with it;
// the autoplayer pushes one frame of generated touches per game frame. When the list runs out,
// every finger is lifted.
#include <array>
#include <vector>

#include "engine/input/InputDriver.h"
#include "engine/input/TouchTracker.h"

namespace rb {

struct ScriptedTouch {
    int contact = 0;  // the script's name for the finger: the same number across frames is one touch
    Vector2 position{0.0f};
};

struct ScriptedFrame {
    std::array<ScriptedTouch, kMaxTouches> touches{};
    int touchCount = 0;
    bool cancel = false;  // every finger down ends as cancelled this frame
    KeySet keys;          // held this frame

    static ScriptedFrame Up() { return {}; }
    static ScriptedFrame Down(Vector2 position) { return ScriptedFrame{}.With(0, position); }
    ScriptedFrame& With(int contact, Vector2 position) {
        if (touchCount < kMaxTouches) touches[static_cast<size_t>(touchCount++)] = {contact, position};
        return *this;
    }
    ScriptedFrame& WithKey(KeyCode key) {
        keys.Set(key);
        return *this;
    }
};

class ScriptedInputDriver final : public InputDriver {
public:
    ScriptedInputDriver() = default;
    explicit ScriptedInputDriver(std::vector<ScriptedFrame> frames) : _frames(std::move(frames)) {}

    void Push(const ScriptedFrame& frame) { _frames.push_back(frame); }
    // One finger resting at `position` for `frames` frames.
    void Hold(Vector2 position, int frames = 1);
    // No finger for `frames` frames.
    void Idle(int frames = 1);
    // Down at `from`, then `frames` even steps to `to`, then lifted (frames + 2 frames in all).
    void Drag(Vector2 from, Vector2 to, int frames);
    // Down at `position` for `heldFrames` frames, then lifted.
    void Tap(Vector2 position, int heldFrames = 1);

    int pendingFrames() const { return static_cast<int>(_frames.size() - _next); }

    void Update(InputState& state) override;

private:
    std::vector<ScriptedFrame> _frames;
    size_t _next = 0;
    ScriptedFrame _previous;
    TouchTracker _tracker;
};

}  // namespace rb
