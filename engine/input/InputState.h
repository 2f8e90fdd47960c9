#pragma once
// Everything the input layer knows in one frame: the touches, the mouse, the keys and the screen.
// A driver writes it once per frame; `Input` reads it.
#include <array>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Types.h"

namespace rb {

struct InputState {
    static constexpr Vector2Int kHeadlessScreenSize{1920, 1080};

    // Per frame: cleared before the driver runs.
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;
    KeySet keysDown;  // went down this frame
    KeySet keysUp;    // went up this frame

    // Kept between frames.
    KeySet keysHeld;
    Vector2 mousePosition{0.0f};  // screen pixels, origin bottom-left; follows touch 0 on touch screens
    bool mousePresent = false;    // a real mouse hovers (desktop); false for touch-only input
    Vector2Int screenSize = kHeadlessScreenSize;

    void BeginFrame() {
        touchCount = 0;
        keysDown.Clear();
        keysUp.Clear();
    }
    void AddTouch(const Touch& touch) {
        if (touchCount < kMaxTouches) touches[static_cast<size_t>(touchCount++)] = touch;
    }
};

}  // namespace rb
