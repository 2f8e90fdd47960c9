#pragma once
// The window after a lost level, with its restart button.
#include "engine/core/Ref.h"
#include "game/economy/CanvasBasedWindow.h"

namespace rb {

class MyButton;

class LosingWindow final : public CanvasBasedWindow {
public:
    void Fields(FieldVisitor& v) override;

    void Enable(bool value, float delay, float duration) override;

    MyButton* RestartButton() const { return _restartButton.Get(); }

private:
    Ref<MyButton> _restartButton;
};

}  // namespace rb
