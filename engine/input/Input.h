#pragma once
// Input as game code reads it, on the current scene: touches, the mouse, keys and the screen size.
// Values change once per frame, at the input phase.
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Types.h"

namespace rb {

class Input {
public:
    static int TouchCount();
    // Touch `index` of this frame (0 is the oldest finger down); a default touch when out of range.
    static Touch GetTouch(int index);
    static Vector2 MousePosition();
    static bool MousePresent();
    // Where the UI's pointer is: touch 0 while a finger is down, else the mouse.
    static Vector2 PointerPosition();

    static Vector2Int ScreenSize();
    static int ScreenWidth() { return ScreenSize().x; }
    static int ScreenHeight() { return ScreenSize().y; }

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
};

}  // namespace rb
