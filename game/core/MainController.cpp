/*
 * Ties the level manager, the screens, ads and analytics together into the game's main loop. Start
 * subscribes to the manager and the buttons and loads the first level. A tap to play starts that
 * level, and its ending comes back as LevelCompleted or LevelNotPassed. Continuing or restarting
 * then saves, shows an interstitial and loads again from the ad's callback.
 */
#include "game/core/MainController.h"

#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Advertising.h"
#include "engine/services/Analytics.h"
#include "game/core/Level.h"
#include "game/core/LevelManagerBase.h"
#include "game/core/LevelManagerController.h"
#include "game/core/MyVibration.h"
#include "game/core/SceneUI.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/Statistics.h"

namespace rb {

namespace {
const ComponentRegistration<MainController> kRegistration{"MainController"};

// The publisher's level events carry the level as a number.
void SendLevelEvent(const char* name, int level) { Analytics::Send(name, {{"level", static_cast<int32_t>(level)}}); }
}  // namespace

void MainController::Fields(FieldVisitor& v) {
    v("_sceneUI", _sceneUI, Required{});
    v("_levelManagerController", _levelManagerController, Required{});
    // The one optional field: its uses check for null, while the two required references are used
    // without a check.
    v("_fireworksEffect", _fireworksEffect);
}

void MainController::Awake() { scene().time().targetFrameRate = kTargetFrameRate; }

// The controller has picked its manager on its own creation; from here on the order matters: the
// host hears the manager before the screens do, and the level is loaded last.
void MainController::Start() {
    LevelManagerController& controller = *_levelManagerController;
    // Has to come before Current(), which dereferences the manager that Initialize makes sure of.
    controller.Initialize();
    LevelManagerBase& manager = controller.Current();
    manager.OnLevelLoaded.Add(this, &MainController::LevelLoaded);
    manager.OnLevelCompleted.Add(this, &MainController::LevelCompleted);
    manager.OnLevelNotPassed.Add(this, &MainController::LevelNotPassed);

    SceneUI& ui = *_sceneUI;
    ui.Init(controller);
    ui.OnTapToPlayClicked.Add(this, &MainController::StartLevel);
    ui.OnRestartInGameClicked.Add(this, &MainController::RestartGameInGame);
    ui.OnContinueClicked.Add(this, &MainController::NextLevel);
    ui.OnRestartOnLoseClicked.Add(this, &MainController::RestartGameFailedScreen);

    manager.LoadLevel();
}

void MainController::LoadLevel() { _levelManagerController->Current().LoadLevel(); }

void MainController::NextLevel() {
    if (_waitingForInterstitial) return;
    // Saving before the ad opens means the save does not depend on the ad's callback ever running.
    ResourceHandler::SaveData();
    LoadAfterInterstitial(kNextLevelPlacement);
}

// The counters did not move, so the load brings the same level back.
void MainController::RestartGame(bool /*inGame*/) {
    if (_waitingForInterstitial) return;
    ResourceHandler::SaveData();
    SendLevelEvent("level_restart", PlayedLevelIndex());
    LoadAfterInterstitial(kRestartPlacement);
}

// A second tap while the ad is still open must not load twice.
void MainController::LoadAfterInterstitial(const char* placement) {
    // Set before the ad is requested, so that a callback running inside ShowInterstitial itself
    // still has the last word and clears it.
    _waitingForInterstitial = true;
    // The ad can outlast this component, so the callback holds a reference it can test instead of
    // a bare this.
    Ref<MainController> self(*this);
    Advertising::ShowInterstitial(placement, [self] {
        MainController* host = self.Get();
        if (!host) return;
        host->_waitingForInterstitial = false;
        host->LoadLevel();
    });
}

void MainController::StartLevel() {
    // While no level is loaded the tap does nothing.
    if (Level* level = _levelManagerController->Current().CurrentLevel.Get()) level->StartGameProcess();
}

void MainController::LevelLoaded() {
    if (ParticleSystem* fireworks = _fireworksEffect.Get()) {
        // Clears the particles already in the air too, so that fireworks from the last win do not
        // hang over the new level.
        fireworks->Stop(true, StopBehavior::StopEmittingAndClear);
        fireworks->gameObject().SetActive(false);
    }
    Analytics::Send("level_start", {{"level", static_cast<int32_t>(Statistics::CurrentLevelIndex())},
                                    {"mode", "default"},
                                    {"difficulty", "easy"}});
}

void MainController::LevelCompleted() {
    if (ParticleSystem* fireworks = _fireworksEffect.Get(); fireworks && !fireworks->isPlaying()) {
        // LevelLoaded switched this object off, so it is made active again before playing.
        fireworks->gameObject().SetActive(true);
        fireworks->Play();
    }
    ++_rateUsPlays;
    MyVibration::Haptic(MyHapticTypes::Selection);
    SendLevelEvent("level_win", PlayedLevelIndex());
}

void MainController::LevelNotPassed() {
    MyVibration::Haptic(MyHapticTypes::Selection);
    SendLevelEvent("level_failed", PlayedLevelIndex());
}

// Reads the manager's index of the level being played, not the saved one, which has already moved
// on when LevelCompleted runs. After winning index 2 of a five-level list in order, the saved
// index is 3 while this still gives 2.
int MainController::PlayedLevelIndex() const { return _levelManagerController->Current().CurrentLevelIndex(); }

}  // namespace rb
