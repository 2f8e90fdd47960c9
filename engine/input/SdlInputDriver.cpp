/*
 * Collects SDL events between frames and hands over the result once per frame. HandleEvent turns
 * positions into bottom-left screen pixels and passes mouse and finger contacts to one shared
 * tracker, while keys go into the held, down and up sets. Update copies the result into the state
 * and empties only the down and up sets. Window positions depend on both the stored screen size
 * and the pixel ratio, so a resize sets the size before the ratio.
 */
#include "engine/input/SdlInputDriver.h"

#include <limits>

#include <SDL.h>

namespace rb {

namespace {

// The mouse's contact id: SDL finger ids are non-negative in practice, so this never clashes.
constexpr int64_t kMouseContact = std::numeric_limits<int64_t>::min();

int64_t FingerContact(const SDL_TouchFingerEvent& e) {
    // Finger ids repeat across touch devices; mixing in the device keeps contacts apart.
    return static_cast<int64_t>(static_cast<uint64_t>(e.fingerId) ^ (static_cast<uint64_t>(e.touchId) << 32));
}

KeyCode FromSdl(SDL_Keycode key) {
    // Ranges map by offset, so the letters, digits and F keys in KeyCode must stay consecutive and
    // in order: SDLK_c is 2 past SDLK_a and gives A + 2, which is C.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

}  // namespace

// Subtracting from height - 1 flips the axis: with 1080 rows and a ratio of 1, y = 0 becomes 1079
// and y = 1079 becomes 0.
Vector2 SdlInputDriver::FromWindow(int x, int y) const {
    return {static_cast<float>(x) * _pixelsPerWindowUnit.x,
            static_cast<float>(_screenSize.y - 1) - static_cast<float>(y) * _pixelsPerWindowUnit.y};
}

// Divides the current _screenSize by the window size, so the screen size must be set first: a
// 1600x1200 screen in an 800x600 window gives a ratio of 2. Raising both sizes to at least 1
// avoids dividing by zero for an empty window.
void SdlInputDriver::SetWindowSize(Vector2Int windowSize) {
    const Vector2 units = glm::max(Vector2(windowSize), Vector2(1.0f));
    _pixelsPerWindowUnit = Vector2(glm::max(_screenSize, Vector2Int(1))) / units;
}

void SdlInputDriver::LoseFocus() {
    _touches.CancelAll();
    // Keys released while another window has focus would never report their release; those
    // already released this frame still count.
    _up = _up.With(_held);
    _held.Clear();
}

void SdlInputDriver::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger SDL also reports as a mouse
            _mouse = FromWindow(event.motion.x, event.motion.y);
            _mouseSeen = true;
            // With the left button up the tracker has no mouse contact that is down and ignores
            // this, so hovering makes no touch.
            _touches.Move(kMouseContact, _mouse);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouse = FromWindow(event.button.x, event.button.y);
            _mouseSeen = true;
            _touches.Press(kMouseContact, _mouse);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouse = FromWindow(event.button.x, event.button.y);
            _touches.Release(kMouseContact, _mouse);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse that SDL also reports as a finger
            // SDL gives finger positions as fractions with y down, so the pixel ratio is not
            // applied: (0.25, 0.25) on 1920x1080 becomes (480, 810).
            const Vector2 p{f.x * static_cast<float>(_screenSize.x), (1.0f - f.y) * static_cast<float>(_screenSize.y)};
            if (event.type == SDL_FINGERDOWN) _touches.Press(FingerContact(f), p);
            else if (event.type == SDL_FINGERMOTION) _touches.Move(FingerContact(f), p);
            else _touches.Release(FingerContact(f), p);
            break;
        }
        case SDL_KEYDOWN: {
            // Auto-repeat would report a held key as newly down again and again.
            if (event.key.repeat) break;
            const KeyCode k = FromSdl(event.key.keysym.sym);
            if (k == KeyCode::None) break;
            _held.Set(k);
            _down.Set(k);
            break;
        }
        case SDL_KEYUP: {
            const KeyCode k = FromSdl(event.key.keysym.sym);
            if (k == KeyCode::None) break;
            _held.Set(k, false);
            // A key pressed and released between two updates is in both _down and _up though no
            // longer held, so a quick press still shows.
            _up.Set(k);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The event gives window coordinates; the screen is the drawable's pixels.
                const Vector2Int windowSize{event.window.data1, event.window.data2};
                // This value stands if the window is not found, and the ratio is then 1.
                _screenSize = windowSize;
                if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID))
                    SDL_GL_GetDrawableSize(window, &_screenSize.x, &_screenSize.y);
                SetWindowSize(windowSize);
            }
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                LoseFocus();
            break;
        default: break;
    }
}

void SdlInputDriver::Update(InputState& state) {
    state.screenSize = _screenSize;
    _touches.Emit(state);
    state.mousePresent = _mouseSeen;
    state.mousePosition = _mouse;
    state.keysHeld = _held;
    state.keysDown = _down;
    state.keysUp = _up;
    // Only the edges are cleared: _held changes on events alone, so a key kept down stays held
    // without new ones.
    _down.Clear();
    _up.Clear();
}

}  // namespace rb
