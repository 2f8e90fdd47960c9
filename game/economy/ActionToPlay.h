#pragma once
// The full-screen "tap to play" control of the in-game window: the first tap while it is shown
// starts the level (OnComplete).
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace rb {

class ActionToPlay final : public Component {
public:
    // The player tapped it.
    Event<> OnComplete;

    void Fields(FieldVisitor& v) override {
        v("_canvasGroup", _canvasGroup);
        v("_button", _button);
        v("_image", _image);
        v("_blockedControl", _blockedControl);
        v("_hideTime", _hideTime, Range{0.0f, 10.0f});
    }

    // Takes taps (button clickable, image catching touches) exactly when `blockedControl`.
    void Init(bool blockedControl, float hideTime);
    void ShowView();
    void HideView();

    bool active() const { return _active; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    Ref<CanvasGroup> _canvasGroup;
    Ref<Button> _button;
    Ref<Image> _image;
    bool _blockedControl = true;
    float _hideTime = 0.5f;
    bool _active = false;
};

}  // namespace rb
