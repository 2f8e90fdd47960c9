/*
 * Shows and hides the window of a lost level, scaling its restart button in or out along with the
 * base window's own switch.
 */
#include "game/economy/LosingWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "game/economy/MyButton.h"

namespace rb {

namespace {
const ComponentRegistration<LosingWindow> kRegistration{"LosingWindow"};
}

void LosingWindow::Fields(FieldVisitor& v) {
    CanvasBasedWindow::Fields(v);
    v("_restartButton", _restartButton, Required{});
}

void LosingWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    if (!_restartButton) return;
    // False asks for the animated scale, not the instant one.
    if (value) _restartButton->Show(false);
    else _restartButton->Hide(false);
}

}  // namespace rb
