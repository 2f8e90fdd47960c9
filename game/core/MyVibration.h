#pragma once
// The one call gameplay and screens make for a haptic pulse; the player's vibration switch decides
// whether it is asked for at all, and the handler plays at most one per frame.
#include "game/core/MyHapticTypes.h"

namespace rb {

struct MyVibration {
    MyVibration() = delete;

    static void Haptic(MyHapticTypes type);
};

}  // namespace rb
