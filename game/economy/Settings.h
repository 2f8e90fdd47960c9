#pragma once
// The player's settings in the store. The vibration switch is read here and nowhere else.
namespace rb {

class Settings final {
public:
    Settings() = delete;

    // Store key of the vibration switch.
    static constexpr const char* Vibration = "Vibration";

    // On only while the stored integer is 1; a fresh install has it on.
    static bool VibrationEnabled();
    // Written without a flush: the store persists it with its next commit.
    static void SetVibrationEnabled(bool value);
};

}  // namespace rb
