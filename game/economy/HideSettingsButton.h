#pragma once
// The close button inside the settings panel; the settings button listens to its OnClick.
#include "game/economy/MyButton.h"

namespace rb {

class HideSettingsButton final : public MyButton {};

}  // namespace rb
