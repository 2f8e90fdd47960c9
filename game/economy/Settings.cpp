/*
 * Reads and writes the vibration switch straight through SavedStore, keeping no copy in memory.
 */
#include "game/economy/Settings.h"

#include "engine/store/SavedStore.h"

namespace rb {

bool Settings::VibrationEnabled() { return SavedStore::GetInt(Vibration, 1) == 1; }

void Settings::SetVibrationEnabled(bool value) { SavedStore::SetInt(Vibration, value ? 1 : 0); }

}  // namespace rb
