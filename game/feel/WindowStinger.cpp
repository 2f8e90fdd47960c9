/*
 * Plays its cue each time the window reports being shown, subscribing only while enabled and given
 * a window.
 */
#include "game/feel/WindowStinger.h"

#include "engine/core/ComponentRegistry.h"
#include "game/economy/CanvasBasedWindow.h"
#include "game/feel/SoundBoard.h"

namespace rb {

namespace {
const ComponentRegistration<WindowStinger> kRegistration{"WindowStinger"};
}

void WindowStinger::Fields(FieldVisitor& v) {
    v("_window", _window);
    v("_cue", _cue);
}

void WindowStinger::Set(CanvasBasedWindow& window, FeelCue cue) {
    // Has to come before _window changes, or the removal would go to the new window and leave the
    // old one subscribed.
    Listen(false);
    _window = window;
    _cue = cue;
    if (isActiveAndEnabled()) Listen(true);
}

void WindowStinger::OnEnable() { Listen(true); }
void WindowStinger::OnDisable() { Listen(false); }

void WindowStinger::Listen(bool on) {
    // The flag pairs each Add with one Remove, whether Set or OnEnable comes first.
    if (on == _listening || !_window) return;
    if (on) _window->OnEnabled.Add(this, &WindowStinger::OnWindow);
    else _window->OnEnabled.Remove(this, &WindowStinger::OnWindow);
    _listening = on;
}

void WindowStinger::OnWindow(bool shown) {
    if (!shown) return;
    if (SoundBoard* board = SoundBoard::Current()) board->Play(_cue);
}

}  // namespace rb
