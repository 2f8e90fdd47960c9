/*
 * Extends the base window's Enable so that the continue button follows the window in and out and
 * the caption is refreshed while the window is enabled.
 */
#include "game/economy/VictoryWindow.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/economy/MyButton.h"
#include "game/economy/Statistics.h"

namespace rb {

namespace {
const ComponentRegistration<VictoryWindow> kRegistration{"VictoryWindow"};
}

void VictoryWindow::Fields(FieldVisitor& v) {
    CanvasBasedWindow::Fields(v);
    v("_continueButton", _continueButton, Required{});
    v("_completedLevelNumberText", _completedLevelNumberText, Required{});
}

void VictoryWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    if (_continueButton) {
        if (value) _continueButton->Show(false);
        else _continueButton->Hide(false);
    }
    if (enabled()) UpdateLevelText();
}

// The host has already counted the win when this window shows: the level won is one below.
void VictoryWindow::UpdateLevelText() {
    // With PlayerLevel at 6 the caption reads "LEVEL 5", so the counter must be raised before
    // Enable is called; the text is not updated when the counter changes later.
    if (_completedLevelNumberText)
        _completedLevelNumberText->SetText("LEVEL " + std::to_string(Statistics::PlayerLevel() - 1));
}

}  // namespace rb
