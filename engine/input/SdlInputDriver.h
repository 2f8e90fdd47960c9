#pragma once
// Engine-internal: input from the SDL window. The window hands every event to HandleEvent before
// the frame; at the input phase the driver turns them into the frame's state. A held left mouse
// button is touch 0 (the desktop's finger); SDL finger events are further touches. SDL's top-left
// window coordinates become the engine's bottom-left screen pixels (scaled where the drawable has
// more pixels than the window has coordinates: the browser's canvas on a high-density screen).
#include <cstdint>

#include "engine/input/InputDriver.h"
#include "engine/input/TouchTracker.h"

union SDL_Event;

namespace rb {

class SdlInputDriver final : public InputDriver {
public:
    explicit SdlInputDriver(Vector2Int windowSize) : _screenSize(windowSize) {}

    void HandleEvent(const SDL_Event& event);
    void SetScreenSize(Vector2Int size) { _screenSize = size; }
    // The window's size in SDL's window coordinates, when the screen (drawable) has more pixels.
    void SetWindowSize(Vector2Int windowSize);
    Vector2Int screenSize() const { return _screenSize; }

    void Update(InputState& state) override;

private:
    // SDL window coordinates (y down) to screen pixels (y up).
    Vector2 FromWindow(int x, int y) const;
    void LoseFocus();

    TouchTracker _touches;
    Vector2Int _screenSize;
    Vector2 _pixelsPerWindowUnit{1.0f, 1.0f};
    Vector2 _mouse{0.0f};
    bool _mouseSeen = false;
    KeySet _held;
    KeySet _down;
    KeySet _up;
};

}  // namespace rb
