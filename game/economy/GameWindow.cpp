/*
 * Drives the window shown during a level. Enabling it runs the base window's switch, animates both
 * buttons, then resets the caption and the progress bar for a new level. The caption has two
 * phases, a waiting sequence and then a fade tween, and showing it again has to cancel both. Awake
 * must run before the caption's delayed hide, because it sets the wait object the sequence uses.
 */
#include "game/economy/GameWindow.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/core/LevelProgress.h"
#include "game/economy/ActionToPlay.h"
#include "game/economy/MyButton.h"
#include "game/economy/Statistics.h"
#include "game/economy/UIGroupExtension.h"

namespace rb {

namespace {
const ComponentRegistration<GameWindow> kRegistration{"GameWindow"};
}

void GameWindow::Fields(FieldVisitor& v) {
    CanvasBasedWindow::Fields(v);
    v("_currentLevelText", _currentLevelText, Required{});
    v("_hideLevelTextInterval", _hideLevelTextInterval, Range{0.0f, 60.0f});
    v("_progressImage", _progressImage, Required{});
    v("_restartButton", _restartButton, Required{});
    v("_settingsButton", _settingsButton, Required{});
    v("_actionToPlay", _actionToPlay, Required{});
    v("_blockedControl", _blockedControl);
    v("_hideViewTime", _hideViewTime, Range{0.0f, 10.0f});
}

void GameWindow::Awake() {
    CanvasBasedWindow::Awake();
    // Passes on values read from content, so the fields have to be filled in before Awake.
    if (_actionToPlay) _actionToPlay->Init(_blockedControl, _hideViewTime);
    _hideLevelTextIntervalWfs = &Helper::GetWait(_hideLevelTextInterval);
}

void GameWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    // Buttons scale in or out with the window; a missing one is skipped.
    for (MyButton* button : {_settingsButton.Get(), _restartButton.Get()}) {
        if (!button) continue;
        if (value) button->Show(false);
        else button->Hide(false);
    }
    // Checked after the base call has applied the switch: a window that is off keeps its old
    // caption and progress.
    if (!enabled()) return;
    UpdateLevelText();
    ResetProgressBar();
    ShowLevelText();
}

void GameWindow::Show() {
    // Goes straight to the canvas group instead of through Enable, so a shop opening and closing
    // leaves caption, progress and buttons as they were.
    if (CanvasGroup* group = canvasGroup()) UIGroupExtension::Show(*group, 0.0f, 0.0f);
}

void GameWindow::Hide() {
    if (CanvasGroup* group = canvasGroup()) UIGroupExtension::Hide(*group, 0.0f, 0.0f);
}

void GameWindow::HideLevelTextAfterDelay() {
    // A second call restarts the wait instead of leaving two sequences that would both fade the
    // caption.
    StopSequence(_hideLevelTextRoutine);
    _hideLevelTextRoutine = StartSequence(HideLevelText());
}

Sequence GameWindow::HideLevelText() {
    // Awaited through a named reference: GCC 12 mishandles `co_await` of a dereferenced pointer.
    const WaitForSeconds& interval = *_hideLevelTextIntervalWfs;
    co_await interval;
    // Checked after the wait, since the caption may have gone meanwhile.
    if (!_currentLevelText) co_return;
    Text& text = *_currentLevelText;
    // The sequence ends once this tween is started, so stopping the sequence later does not stop
    // the fade. With the default 2 seconds the caption is gone after about 2.25.
    Tween::To<Color>(text, [&text] { return text.color(); }, [&text](Color c) { text.SetColor(c); },
                     Color(0.0f, 0.0f, 0.0f, 0.0f), kLevelTextFadeSeconds);
}

void GameWindow::ShowLevelText() {
    StopSequence(_hideLevelTextRoutine);
    if (!_currentLevelText) return;
    // Stops a fade already under way, which would otherwise keep pulling the white set below
    // towards transparent.
    Tween::KillAll(*_currentLevelText);
    _currentLevelText->SetColor(Color::White());
}

void GameWindow::UpdateLevelText() {
    if (_currentLevelText) _currentLevelText->SetText("LEVEL " + std::to_string(Statistics::PlayerLevel()));
}

void GameWindow::UpdateProgressBar(const LevelProgress& levelProgress) {
    if (_progressImage) _progressImage->SetFillAmount(levelProgress.Progress());
}

void GameWindow::ResetProgressBar() {
    if (_progressImage) _progressImage->SetFillAmount(0.0f);
}

}  // namespace rb
