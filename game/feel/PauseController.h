#pragma once
// Pausing the run: Escape, the pause button on the in-game screen, or the window losing focus.
// A pause holds game time at 0 (through TimeHolds, so the scale the core game had, 1 or the shop's 0,
// comes back on resume), holds the game's sounds (the interface and the music go on), releases the
// aiming finger, and shows the menu: Resume, Restart (the level host's restart), Settings and Quit.
// F11 switches fullscreen. One per game, reached through Current().
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace rb {

class Button;
class GameObject;
class SettingsScreen;

enum class PauseReason { Key, Button, FocusLost, Code };

class PauseController final : public Component {
public:
    Event<PauseReason> OnPaused;
    Event<> OnResumed;
    // Restart was chosen: the level host restarts the level (the button waits for a listener).
    Event<> OnRestartRequested;
    // Quit was chosen: the program closes its window.
    Event<> OnQuitRequested;

    static PauseController* Current();

    void Fields(FieldVisitor& v) override;

    void Pause(PauseReason reason = PauseReason::Code);
    void Resume();
    bool IsPaused() const { return _paused; }
    // The window went to the background (the program calls this).
    void WindowFocusLost();
    // Escape is the pause's key (else the program may keep it for itself).
    bool escapePauses() const { return _escapePauses; }

    SettingsScreen* settings() const { return _settings.Get(); }
    GameObject* menu() const { return _menu.Get(); }
    Button* pauseButton() const { return _pauseButton.Get(); }
    Button* resumeButton() const { return _resume.Get(); }
    Button* restartButton() const { return _restart.Get(); }
    Button* settingsButton() const { return _settingsButton.Get(); }
    Button* quitButton() const { return _quit.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PauseFromButton() { Pause(PauseReason::Button); }
    void OpenSettings();
    void SettingsClosed();
    void Restart();
    void Quit();
    void ShowMenu(bool shown);

    Ref<GameObject> _menu;
    Ref<Button> _pauseButton;
    Ref<Button> _resume;
    Ref<Button> _restart;
    Ref<Button> _settingsButton;
    Ref<Button> _quit;
    Ref<SettingsScreen> _settings;
    bool _escapePauses = true;
    bool _focusLossPauses = true;
    bool _fullscreenKey = true;

    bool _paused = false;
    bool _releasedAim = false;
};

}  // namespace rb
