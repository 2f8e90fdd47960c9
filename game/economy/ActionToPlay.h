#pragma once
// The full-screen "tap to play" control of the in-game window: the first tap while it is shown
// starts the level (OnComplete).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace rb {

class Button;
class CanvasGroup;
class Image;

class ActionToPlay final : public Component {
public:
    // The player tapped it.
    Event<> OnComplete;

    void Fields(FieldVisitor& v) override;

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
