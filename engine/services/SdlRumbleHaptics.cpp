/*
 * Plays haptic presets as rumble on the first game controller that opens. Play looks up the
 * preset, asks Controller for an attached pad and hands both motor strengths and the length to
 * SDL; with no pad the pulse is only logged.
 */
#include "engine/services/SdlRumbleHaptics.h"

#include <cstdint>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/services/HapticPresets.h"

namespace rb {

struct SdlRumbleHaptics::Controller {
    bool subsystemReady = false;
    SDL_GameController* pad = nullptr;
    bool toldCannotRumble = false;

    // The open controller, reopening when it was unplugged or another was plugged in since.
    SDL_GameController* Attached() {
        if (!subsystemReady) return nullptr;
        // An unplugged pad keeps a non-null handle, which must be closed before another is looked
        // for.
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        // A controller that fails to open leaves pad null, so the search goes on to the next
        // index.
        for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
        return pad;
    }
};

namespace {
// Maps 0 to 1 onto SDL's 16-bit range, cutting off the fraction: 0.5 becomes 32767. Clamping first
// keeps the cast in range.
uint16_t Motor(float strength) { return static_cast<uint16_t>(SDL_clamp(strength, 0.0f, 1.0f) * 65535.0f); }
}  // namespace

SdlRumbleHaptics::SdlRumbleHaptics() : _controller(std::make_unique<Controller>()) {
    _controller->subsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_controller->subsystemReady) Log().info("haptics: no game controller support here ({})", SDL_GetError());
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    // The pad is closed while its subsystem is still up, and the subsystem is quit only if
    // starting it succeeded.
    if (_controller->pad) SDL_GameControllerClose(_controller->pad);
    if (_controller->subsystemReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// May open a controller as a side effect, just as Play does.
bool SdlRumbleHaptics::hasController() { return _controller->Attached() != nullptr; }

void SdlRumbleHaptics::Play(std::string_view preset) {
    const HapticPreset* pulse = FindHapticPreset(preset);
    if (!pulse) {
        Log().debug("haptics: unknown preset \"{}\"", preset);
        return;
    }
    SDL_GameController* pad = _controller->Attached();
    if (!pad) {
        Log().debug("haptics: {} (no game controller)", preset);
        return;
    }
    if (SDL_GameControllerRumble(pad, Motor(pulse->lowFrequency), Motor(pulse->highFrequency), pulse->milliseconds) != 0 &&
        !_controller->toldCannotRumble) {
        Log().debug("haptics: the game controller cannot rumble ({})", SDL_GetError());
        _controller->toldCannotRumble = true;
    }
}

}  // namespace rb
