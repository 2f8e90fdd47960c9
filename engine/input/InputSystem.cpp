/*
 * Empties the per-frame touches and key edges before the driver, if set, refills them.
 */
#include "engine/input/InputSystem.h"

namespace rb {

void InputSystem::OnInput() {
    _state.BeginFrame();
    if (_driver) _driver->Update(_state);
}

}  // namespace rb
