/*
 * Answers input queries from the current scene's input state, looked up afresh on each call and
 * never written here; with no scene or no input system, an empty state answers instead.
 */
#include "engine/input/Input.h"


#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"

namespace rb {

namespace {
// Reading input never creates the input service: a scene without one simply has no input.
const InputState& Current() {
    // Static because a reference to it is returned and must outlive the call.
    static const InputState kNone;
    Scene* scene = Scene::Current();
    const InputSystem* system = scene ? scene->FindSystem<InputSystem>() : nullptr;
    return system ? system->state() : kNone;
}
}  // namespace

int Input::TouchCount() { return Current().touchCount; }

Touch Input::GetTouch(int index) {
    const InputState& s = Current();
    if (index < 0 || index >= s.touchCount) return Touch{};  // no such touch this frame
    return s.touches[static_cast<size_t>(index)];
}

Vector2 Input::MousePosition() { return Current().mousePosition; }
bool Input::MousePresent() { return Current().mousePresent; }

// Follows the oldest finger; once the last one lifts, the result jumps back to the mouse position.
Vector2 Input::PointerPosition() {
    const InputState& s = Current();
    return s.touchCount > 0 ? s.touches[0].position : s.mousePosition;
}

Vector2Int Input::ScreenSize() { return Current().screenSize; }

bool Input::GetKey(KeyCode key) { return Current().keysHeld.Has(key); }
bool Input::GetKeyDown(KeyCode key) { return Current().keysDown.Has(key); }
bool Input::GetKeyUp(KeyCode key) { return Current().keysUp.Has(key); }

}  // namespace rb
