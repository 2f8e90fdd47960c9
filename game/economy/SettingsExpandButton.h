#pragma once
// The settings button: a press slides the options panel open or shut, and stretches the button's
// own rectangle down over the open panel. Holding it for 5 s in all (presses add up) writes a line
// to the log for the publisher's mediation debugger.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "game/economy/MyButton.h"

namespace rb {

class CanvasGroup;
class HideSettingsButton;
class RectTransform;

class SettingsExpandButton final : public MyButton,
                                   public IPointerDownHandler,
                                   public IPointerUpHandler,
                                   public IPointerExitHandler {
public:
    static constexpr float kHoldSeconds = 5.0f;
    static constexpr float kForcedCloseDelay = 0.1f;

    void Fields(FieldVisitor& v) override;

    void ClickButton() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    // The panel is open or opening.
    bool isActivated() const { return _isActivated; }
    float holdTime() const { return _holdTime; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void CloseSettings();
    void SwitchExpandMenu(bool active, bool force);
    void SetEnableClick(bool value);

    Ref<RectTransform> _myRect;
    Ref<RectTransform> _expandRect;
    Ref<CanvasGroup> _expandCanvas;
    Ref<HideSettingsButton> _settingsButton;
    float _openDuration = 0.3f;
    bool _isActivated = false;
    float _holdTime = 0.0f;
    bool _isPressed = false;
    Tween _tweenCanvas;
    Tween _tweenBottom;
};

}  // namespace rb
