#pragma once
// The window after a won level: the caption of the level just won and the continue button (the
// reward card sits on it too).
#include "engine/core/Ref.h"
#include "game/economy/CanvasBasedWindow.h"

namespace rb {

class MyButton;
class Text;

class VictoryWindow final : public CanvasBasedWindow {
public:
    void Fields(FieldVisitor& v) override;

    void Enable(bool value, float delay, float duration) override;

    MyButton* ContinueButton() const { return _continueButton.Get(); }
    const Text* CompletedLevelText() const { return _completedLevelNumberText.Get(); }

private:
    void UpdateLevelText();

    Ref<MyButton> _continueButton;
    Ref<Text> _completedLevelNumberText;
};

}  // namespace rb
