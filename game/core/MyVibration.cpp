#include "game/core/MyVibration.h"

#include "game/core/VibrationHandler.h"
#include "game/economy/Settings.h"

namespace rb {

void MyVibration::Haptic(MyHapticTypes type) {
    // The settings menu's switch; Settings is the one reader of its key.
    if (!Settings::VibrationEnabled()) return;
    if (VibrationHandler* handler = VibrationHandler::Instance()) handler->Request(type);
}

}  // namespace rb
