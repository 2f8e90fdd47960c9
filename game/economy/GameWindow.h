#pragma once
// The in-game window: the level caption (faded out a while after play starts), the level progress
// bar, the restart and settings buttons, and the tap-to-play control.
#include "engine/core/Ref.h"
#include "game/economy/CanvasBasedWindow.h"

namespace rb {

class ActionToPlay;
class Image;
class LevelProgress;
class MyButton;
class Text;

class GameWindow final : public CanvasBasedWindow {
public:
    static constexpr float kLevelTextFadeSeconds = 0.25f;

    void Fields(FieldVisitor& v) override;

    void Enable(bool value, float delay, float duration) override;
    // At once, for a shop screen opening over the window and closing again.
    void Show();
    void Hide();
    // The caption stays `_hideLevelTextInterval` seconds, then fades away.
    void HideLevelTextAfterDelay();
    void UpdateProgressBar(const LevelProgress& levelProgress);
    void ResetProgressBar();

    MyButton* SettingsButton() const { return _settingsButton.Get(); }
    MyButton* RestartButton() const { return _restartButton.Get(); }
    rb::ActionToPlay* ActionToPlay() const { return _actionToPlay.Get(); }
    const Text* CurrentLevelText() const { return _currentLevelText.Get(); }

protected:
    void Awake() override;

private:
    void ShowLevelText();
    void UpdateLevelText();
    Sequence HideLevelText();

    Ref<Text> _currentLevelText;
    float _hideLevelTextInterval = 2.0f;
    Ref<Image> _progressImage;
    Ref<MyButton> _restartButton;
    Ref<MyButton> _settingsButton;
    Ref<rb::ActionToPlay> _actionToPlay;
    bool _blockedControl = true;
    float _hideViewTime = 0.5f;
    const WaitForSeconds* _hideLevelTextIntervalWfs = nullptr;
    SequenceHandle _hideLevelTextRoutine;
};

}  // namespace rb
