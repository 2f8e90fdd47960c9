#pragma once
// A source of input (the SDL window, a script of touches). The input system asks it once per frame,
// at the input phase, to write that frame's state.
#include "engine/input/InputState.h"

namespace rb {

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // `state` arrives with last frame's lasting parts (held keys, mouse, screen) and no touches.
    virtual void Update(InputState& state) = 0;
};

}  // namespace rb
