/*
 * Plays scripted frames through a touch tracker, which works out the phases. The helpers append
 * frames to a queue; Update takes one per call, or an empty frame once the queue has run out. It
 * compares contacts with the previous frame to choose release, press or move, and then has the
 * tracker write the touches.
 */
#include "engine/input/ScriptedInputDriver.h"

namespace rb {

namespace {
const ScriptedTouch* FindContact(const ScriptedFrame& frame, int contact) {
    for (int i = 0; i < frame.touchCount; ++i)
        if (frame.touches[static_cast<size_t>(i)].contact == contact) return &frame.touches[static_cast<size_t>(i)];
    return nullptr;
}
}  // namespace

void ScriptedInputDriver::Hold(Vector2 position, int frames) {
    for (int i = 0; i < frames; ++i) Push(ScriptedFrame::Down(position));
}

void ScriptedInputDriver::Idle(int frames) {
    for (int i = 0; i < frames; ++i) Push(ScriptedFrame::Up());
}

void ScriptedInputDriver::Drag(Vector2 from, Vector2 to, int frames) {
    // Fewer than 1 step would divide by zero. Going from x = 0 to 100 in 4 steps puts the finger
    // at 0, 25, 50, 75 and 100.
    const int steps = frames < 1 ? 1 : frames;
    for (int i = 0; i <= steps; ++i)
        Push(ScriptedFrame::Down(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
    Push(ScriptedFrame::Up());
}

void ScriptedInputDriver::Tap(Vector2 position, int heldFrames) {
    Hold(position, heldFrames < 1 ? 1 : heldFrames);
    Push(ScriptedFrame::Up());
}

void ScriptedInputDriver::Update(InputState& state) {
    ScriptedFrame frame;
    if (_next < _frames.size()) frame = _frames[_next++];
    if (_next == _frames.size()) {
        // Played out: drop the list but keep its memory for the next pushes.
        _frames.clear();
        _next = 0;
    }

    for (int i = 0; i < _previous.touchCount; ++i) {
        const ScriptedTouch& before = _previous.touches[static_cast<size_t>(i)];
        if (!FindContact(frame, before.contact)) _tracker.Release(before.contact, before.position);
    }
    for (int i = 0; i < frame.touchCount; ++i) {
        const ScriptedTouch& now = frame.touches[static_cast<size_t>(i)];
        // The IsDown check covers a contact the tracker had no room for: when ten new fingers
        // replace ten old ones in one frame, their presses are dropped and tried again on the
        // next.
        if (FindContact(_previous, now.contact) && _tracker.IsDown(now.contact)) _tracker.Move(now.contact, now.position);
        else _tracker.Press(now.contact, now.position);
    }
    // Comes after the presses, so a finger that first appears in this frame is dropped without a
    // touch.
    if (frame.cancel) _tracker.CancelAll();
    _tracker.Emit(state);

    // Both edges need last frame's held keys, so keysHeld is overwritten after them.
    state.keysDown = frame.keys.Without(state.keysHeld);
    state.keysUp = state.keysHeld.Without(frame.keys);
    state.keysHeld = frame.keys;
    // A touch screen has no hovering mouse; the pointer position follows the first finger.
    state.mousePresent = false;
    if (state.touchCount > 0) state.mousePosition = state.touches[0].position;
    if (frame.cancel) frame.touchCount = 0;  // a finger still listed after a cancel starts a new touch
    _previous = frame;
}

}  // namespace rb
