/*
 * Flips the saved vibration setting on an accepted press and picks the picture from that setting,
 * keeping no copy of the state in the button.
 */
#include "game/economy/VibroButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/MyVibration.h"
#include "game/economy/Settings.h"

namespace rb {

namespace {
const ComponentRegistration<VibroButton> kRegistration{"VibroButton"};
}

void VibroButton::Fields(FieldVisitor& v) {
    MyButton::Fields(v);
    v("_targetImage", _targetImage, Required{});
    v("_onImage", _onImage);
    v("_offImage", _offImage);
}

// Shows the saved state from the start, whatever picture the scene was laid out with.
void VibroButton::Start() { ChangeImage(); }

void VibroButton::ClickButton() {
    // The press's own tick follows the setting as it was: switching off still ticks once.
    if (!AcceptPress()) return;
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    // Read again after the flip, so this tick comes only when the switch has just gone on.
    if (Settings::VibrationEnabled()) MyVibration::Haptic(MyHapticTypes::LightImpact);
    ChangeImage();
}

void VibroButton::ChangeImage() {
    if (!_targetImage) return;
    _targetImage->SetSprite(Settings::VibrationEnabled() ? _onImage : _offImage);
}

}  // namespace rb
