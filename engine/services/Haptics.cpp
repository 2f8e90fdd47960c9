/*
 * Sends haptic presets to the installed backend, which is not owned, or else to a logging default.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"
#include "engine/services/HapticPresets.h"

namespace rb {

namespace {
HapticsBackend* gInstalled = nullptr;
}  // namespace

HapticsBackend& Haptics::Current() {
    static NoHaptics none;
    return gInstalled ? *gInstalled : none;
}

HapticsBackend* Haptics::Install(HapticsBackend* backend) {
    HapticsBackend* previous = gInstalled;
    gInstalled = backend;
    return previous;
}

// The name is still looked up, so a misspelt preset shows in the log even without a device.
void NoHaptics::Play(std::string_view preset) {
    if (FindHapticPreset(preset))
        Log().debug("haptics: {}", preset);
    else
        Log().debug("haptics: unknown preset \"{}\"", preset);
}

}  // namespace rb
