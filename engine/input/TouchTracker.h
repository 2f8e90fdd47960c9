#pragma once
// Turns "this contact is down here" reports from a driver into touches with phases: began on the
// frame a contact first shows, moved when its position changed since the last frame, stationary
// otherwise, ended on the frame after its release. A press and release between two frames still
// gives a began and, one frame later, an ended, so a quick tap is never lost.
#include <array>
#include <cstdint>

#include "engine/input/InputState.h"

namespace rb {

class TouchTracker {
public:
    // `contact` is the driver's own identity of the finger (the mouse, an SDL finger id).
    void Press(int64_t contact, Vector2 position);
    void Move(int64_t contact, Vector2 position);
    void Release(int64_t contact, Vector2 position);
    // Every contact ends as cancelled (the window lost focus).
    void CancelAll();
    bool IsDown(int64_t contact) const;

    // Adds this frame's touches to `state`, oldest first, and forgets the ones that ended.
    void Emit(InputState& state);

private:
    struct Contact {
        int64_t id = 0;
        int fingerId = 0;
        Vector2 position{0.0f};
        Vector2 reported{0.0f};  // the position given out last frame
        bool reportedBegan = false;
        bool down = false;
        bool cancelled = false;
        bool pressedAgain = false;  // released and pressed again before the release was reported
        Vector2 pressedAgainAt{0.0f};
    };
    Contact* Find(int64_t contact);
    const Contact* Find(int64_t contact) const;
    int FreeFingerId() const;

    std::array<Contact, kMaxTouches> _contacts{};
    int _count = 0;
};

}  // namespace rb
