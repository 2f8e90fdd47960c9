#pragma once
// The window after a lost level, with its restart button.
#include "game/economy/CanvasBasedWindow.h"
#include "game/economy/MyButton.h"

namespace rb {

class LosingWindow final : public CanvasBasedWindow {
public:
    void Fields(FieldVisitor& v) override {
        CanvasBasedWindow::Fields(v);
        v("_restartButton", _restartButton, Required{});
    }

    void Enable(bool value, float delay, float duration) override;

    MyButton* RestartButton() const { return _restartButton.Get(); }

private:
    Ref<MyButton> _restartButton;
};

}  // namespace rb
