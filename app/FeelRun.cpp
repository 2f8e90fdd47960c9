/*
 * Connects a running scene to the desktop around it: sound card, pause menu, window focus and
 * fullscreen. The constructor sets these up and subscribes to quit requests and settings changes;
 * the destructor removes both subscriptions, because their callbacks hold a pointer to this
 * object.
 */
#include "app/FeelRun.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/PauseController.h"

namespace rb {

FeelRun::FeelRun(Scene& scene, const FeelRunOptions& options) : _scene(scene), _options(options) {
    AudioSystem& audio = scene.System<AudioSystem>();
    if (options.soundCard) {
        std::string error;
        if (!audio.OpenDevice(&error)) Log().warn("sound: no sound card ({}); the game plays on silently", error);
    }
    const FeelSettingsValues settings = FeelSettings::Load();

    if (!options.layer.empty() && !scene.System<ContentLibrary>().Instantiate(options.layer))
        Log().error("the game's feel ({}) cannot be loaded: no sounds, pause menu or settings this run", options.layer);
    // Looked up after the layer is instantiated, since the pause menu comes with it. The callback
    // only sets a flag.
    if (PauseController* pause = PauseController::Current()) pause->OnQuitRequested.Add(this, [this] { _quit = true; });

    FeelSettings::OnChanged.Add(this, [this](const FeelSettingsValues& values, FeelSetting changed) {
        if (changed == FeelSetting::Fullscreen) ApplyFullscreen(values.fullscreen);
    });
    // The settings were loaded before the subscription above, so a saved fullscreen choice is
    // applied here directly.
    if (settings.fullscreen) ApplyFullscreen(true);
}

FeelRun::~FeelRun() {
    FeelSettings::OnChanged.Remove(this);
    if (PauseController* pause = PauseController::Current()) pause->OnQuitRequested.Remove(this);
    // The card stops before the scene's sounds go.
    if (AudioSystem* audio = _scene.FindSystem<AudioSystem>()) audio->CloseDevice();
}

void FeelRun::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
    if (PauseController* pause = PauseController::Current()) pause->WindowFocusLost();
}

bool FeelRun::TakesEscape() const {
    const PauseController* pause = PauseController::Current();
    return pause && pause->escapePauses();
}

void FeelRun::ApplyFullscreen(bool on) {
    if (!_options.window || on == _fullscreen) return;
    // SDL gives the window of the GL context current on this thread, or null when there is none.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log().warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    // Recorded only after SDL succeeds, so a failed switch does not make the next identical
    // request return early.
    _fullscreen = on;
}

}  // namespace rb
