#pragma once
// A haptic tick for the reload animation, called by the animation's own clip event "PlayVibro".
#include "engine/core/Component.h"

namespace rb {

class ReloadVibro final : public Component {
public:
    void PlayVibro();
};

}  // namespace rb
