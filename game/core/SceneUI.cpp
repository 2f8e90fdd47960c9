/*
 * Carries signals both ways between the level manager and the windows. Init subscribes to the
 * buttons and to the manager, so until it runs no click or level event arrives here. Clicks leave
 * as this component's own events, while level events switch windows directly. The progress
 * subscription lasts from one level's loading to its ending, or to the next loading if no ending
 * came.
 */
#include "game/core/SceneUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/Level.h"
#include "game/core/LevelManagerBase.h"
#include "game/core/LevelManagerController.h"
#include "game/core/LevelProgress.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/GameWindow.h"
#include "game/economy/LosingWindow.h"
#include "game/economy/MyButton.h"
#include "game/economy/VictoryWindow.h"

namespace rb {

namespace {
const ComponentRegistration<SceneUI> kRegistration{"SceneUI"};
// A negative delay or duration asks the windows for their tuned ones.
constexpr float kTuned = -1.0f;
}  // namespace

void SceneUI::Fields(FieldVisitor& v) {
    v("_gameWindow", _gameWindow, Required{});
    v("_victoryWindow", _victoryWindow, Required{});
    v("_losingWindow", _losingWindow, Required{});
    // Not required in content, because Init overwrites it with the controller it is given.
    v("_levelManagerController", _levelManagerController);
}

// Meant to be called once: handlers are added without being removed first, so a second call would
// double them. The subscriptions go to the manager that is current at this moment. A window may
// lack its button, and then that one is skipped.
void SceneUI::Init(LevelManagerController& levelManagerController) {
    _levelManagerController = levelManagerController;
    if (ActionToPlay* play = _gameWindow->ActionToPlay()) play->OnComplete.Add(this, &SceneUI::TapToPlay);
    if (MyButton* restart = _gameWindow->RestartButton()) restart->OnClick.Add(this, &SceneUI::RestartInGame);
    if (MyButton* next = _victoryWindow->ContinueButton()) next->OnClick.Add(this, &SceneUI::Continue);
    if (MyButton* restart = _losingWindow->RestartButton()) restart->OnClick.Add(this, &SceneUI::RestartOnLose);

    LevelManagerBase& manager = levelManagerController.Current();
    manager.OnOpenStartShop.Add(this, &SceneUI::HideGameWindow);
    manager.OnCloseStartShop.Add(this, &SceneUI::ShowGameWindow);
    manager.OnLevelLoaded.Add(this, &SceneUI::LevelLoaded);
    manager.OnLevelCompleted.Add(this, &SceneUI::LevelCompleted);
    manager.OnLevelNotPassed.Add(this, &SceneUI::LevelNotPassed);
    HideAll();
}

// While a start shop covers the level the in-game window steps aside, at once.
void SceneUI::ShowGameWindow() { _gameWindow->Show(); }
void SceneUI::HideGameWindow() { _gameWindow->Hide(); }

// Zero delay and zero duration, unlike the tuned -1 used during play.
void SceneUI::HideAll() {
    _gameWindow->Enable(false, 0.0f, 0.0f);
    _victoryWindow->Enable(false, 0.0f, 0.0f);
    _losingWindow->Enable(false, 0.0f, 0.0f);
}

void SceneUI::LevelLoaded() {
    _victoryWindow->Enable(false, kTuned, kTuned);
    _losingWindow->Enable(false, kTuned, kTuned);
    _gameWindow->Enable(true, kTuned, kTuned);
    if (ActionToPlay* play = _gameWindow->ActionToPlay()) play->ShowView();
    // A restart from the in-game window reaches here without an ending, so the previous level may
    // still be the progress source.
    StopListeningToProgress();
    if (Level* level = _levelManagerController->Current().CurrentLevel.Get()) {
        _progressSource = level;
        level->OnProgressUpdated.Add(this, &SceneUI::ProgressUpdated);
    }
}

void SceneUI::TapToPlay() {
    // The play control is hidden before the event goes out, so listeners run with it already
    // dismissed.
    if (ActionToPlay* play = _gameWindow->ActionToPlay()) play->HideView();
    _gameWindow->HideLevelTextAfterDelay();
    OnTapToPlayClicked.Raise();
}

void SceneUI::LevelCompleted() {
    StopListeningToProgress();
    _gameWindow->Enable(false, kTuned, kTuned);
    _victoryWindow->Enable(true, kTuned, kTuned);
}

void SceneUI::LevelNotPassed() {
    StopListeningToProgress();
    _gameWindow->Enable(false, kTuned, kTuned);
    _losingWindow->Enable(true, kTuned, kTuned);
}

void SceneUI::ProgressUpdated(LevelProgress progress) { _gameWindow->UpdateProgressBar(progress); }

// Harmless to repeat: with no source left, only the empty reference is cleared again.
void SceneUI::StopListeningToProgress() {
    if (Level* level = _progressSource.Get()) level->OnProgressUpdated.Remove(this, &SceneUI::ProgressUpdated);
    _progressSource = nullptr;
}

void SceneUI::RestartInGame() { OnRestartInGameClicked.Raise(); }
void SceneUI::RestartOnLose() { OnRestartOnLoseClicked.Raise(); }
void SceneUI::Continue() { OnContinueClicked.Raise(); }

}  // namespace rb
