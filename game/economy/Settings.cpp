#include "game/economy/Settings.h"

#include "engine/store/PlayerPrefs.h"

namespace rb {

bool Settings::VibrationEnabled() { return PlayerPrefs::GetInt(Vibration, 1) == 1; }

void Settings::SetVibrationEnabled(bool value) { PlayerPrefs::SetInt(Vibration, value ? 1 : 0); }

}  // namespace rb
