/*
 * Switches the run between playing and paused, with _paused as the one state that decides which
 * calls take effect. Keys, buttons, focus loss and code all end in Pause or Resume, which hold and
 * release the same things: game time, sound, aiming input and the menu. The settings screen sits
 * on top of a pause: opening it hides the menu, and its OnClosed event brings the menu back.
 * Restart and Quit only raise events, and listeners do the work.
 */
#include "game/feel/PauseController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/SettingsScreen.h"
#include "game/feel/TimeHolds.h"
#include "game/player/DragInput.h"

namespace rb {

namespace {

const ComponentRegistration<PauseController> kRegistration{"PauseController"};


}  // namespace

// Registered when it wakes; switched off, it is not the one the game talks to.
PauseController* PauseController::Current() {
    PauseController* one = SingleInstance<PauseController>::Get();
    return one && one->isActiveAndEnabled() ? one : nullptr;
}

void PauseController::Fields(FieldVisitor& v) {
    v("_menu", _menu, Required{});
    v("_pauseButton", _pauseButton);
    v("_resume", _resume);
    v("_restart", _restart);
    v("_settingsButton", _settingsButton);
    v("_quit", _quit);
    v("_settings", _settings);
    v("_escapePauses", _escapePauses);
    v("_focusLossPauses", _focusLossPauses);
    v("_fullscreenKey", _fullscreenKey);
}

void PauseController::Awake() {
    SingleInstance<PauseController>::Register(*this);
    if (_menu) _menu->SetActive(false);
}

void PauseController::OnEnable() {
    if (_pauseButton) _pauseButton->OnClick.Add(this, &PauseController::PauseFromButton);
    if (_resume) _resume->OnClick.Add(this, &PauseController::Resume);
    if (_restart) _restart->OnClick.Add(this, &PauseController::Restart);
    if (_settingsButton) _settingsButton->OnClick.Add(this, &PauseController::OpenSettings);
    if (_quit) _quit->OnClick.Add(this, &PauseController::Quit);
    if (_settings) _settings->OnClosed.Add(this, &PauseController::SettingsClosed);
}

// A pause never outlives its controller: switched off, the game runs again.
void PauseController::OnDisable() {
    // Comes before the handlers are removed, and does nothing when the game is not paused.
    Resume();
    if (_pauseButton) _pauseButton->OnClick.Remove(this, &PauseController::PauseFromButton);
    if (_resume) _resume->OnClick.Remove(this, &PauseController::Resume);
    if (_restart) _restart->OnClick.Remove(this, &PauseController::Restart);
    if (_settingsButton) _settingsButton->OnClick.Remove(this, &PauseController::OpenSettings);
    if (_quit) _quit->OnClick.Remove(this, &PauseController::Quit);
    if (_settings) _settings->OnClosed.Remove(this, &PauseController::SettingsClosed);
}

// Keys are read every frame, whatever the time scale: Update runs at a scale of 0 too.
void PauseController::Update() {
    if (_fullscreenKey && Input::GetKeyDown(KeyCode::F11)) FeelSettings::Step(FeelSetting::Fullscreen, 1);
    // Escape has three meanings by state: pause a running game, close open settings, or resume
    // from the menu. The fullscreen key above does not depend on _escapePauses.
    if (!_escapePauses || !Input::GetKeyDown(KeyCode::Escape)) return;
    if (!_paused) {
        Pause(PauseReason::Key);
    } else if (_settings && _settings->IsOpen()) {
        _settings->Close();  // back to the menu first
    } else {
        Resume();
    }
}

void PauseController::Pause(PauseReason reason) {
    // A second call while paused changes nothing and raises no event, so losing focus in the menu
    // leaves the first pause as it is.
    if (_paused || !isActiveAndEnabled()) return;
    _paused = true;
    scene().System<TimeHolds>().Begin(TimeHolds::Hold::Pause, 0.0f);
    scene().System<AudioSystem>().SetPaused(true);
    // The aiming finger lets go, so the player is not still firing when the game comes back.
    DragInput* drag = DragInput::Instance();
    // Remembers whether this pause turned the input off. If something else had already done so,
    // Resume must not turn it back on.
    _releasedAim = drag && !drag->isOff();
    if (_releasedAim) drag->TurnOffInput();
    ShowMenu(true);
    // Raised last, so listeners find time held and the menu up.
    OnPaused.Raise(reason);
}

void PauseController::Resume() {
    if (!_paused) return;
    // Cleared before the settings are closed: Close raises OnClosed, and SettingsClosed would
    // bring the menu back if _paused were still true.
    _paused = false;
    if (_settings && _settings->IsOpen()) _settings->Close();
    ShowMenu(false);
    scene().System<TimeHolds>().End(TimeHolds::Hold::Pause);
    if (AudioSystem* audio = scene().FindSystem<AudioSystem>()) audio->SetPaused(false);
    if (DragInput* drag = DragInput::Instance(); drag && _releasedAim) drag->TurnOnInput();
    _releasedAim = false;
    OnResumed.Raise();
}

void PauseController::WindowFocusLost() {
    if (_focusLossPauses) Pause(PauseReason::FocusLost);
}

void PauseController::ShowMenu(bool shown) {
    if (_menu) _menu->SetActive(shown);
    if (_pauseButton) _pauseButton->gameObject().SetActive(!shown);
    // Restart and Quit only work with someone to do them.
    if (_restart) _restart->SetInteractable(OnRestartRequested.HasHandlers());
    // Listeners are checked each time the menu is shown or hidden, so one added while it is open
    // does not enable its button until the next time.
    if (_quit) _quit->SetInteractable(OnQuitRequested.HasHandlers());
}

void PauseController::OpenSettings() {
    if (!_settings) return;
    if (_menu) _menu->SetActive(false);
    _settings->Open();
}

void PauseController::SettingsClosed() {
    // Settings closed outside a pause must not bring up the menu.
    if (_paused && _menu) _menu->SetActive(true);
}

void PauseController::Restart() {
    if (!OnRestartRequested.HasHandlers()) {
        Log().info("pause menu: there is no level to restart");
        return;
    }
    // Resumes first, so the handlers start the level with the pause's holds released. With no
    // handler the function has already returned and the game stays paused.
    Resume();
    OnRestartRequested.Raise();
}

void PauseController::Quit() { OnQuitRequested.Raise(); }

}  // namespace rb
