/*
 * Opens and shuts the options panel with two tweens that run side by side, one sliding the panel
 * and one stretching the button's rectangle. An accepted press toggles the state, while a click on
 * _settingsButton and the delayed call from Awake force it shut; all of them go through
 * SwitchExpandMenu. The pointer handlers only set a flag, from which Update adds up the hold time
 * independently of the toggling.
 */
#include "game/economy/SettingsExpandButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/HideSettingsButton.h"

namespace rb {

namespace {
const ComponentRegistration<SettingsExpandButton> kRegistration{"SettingsExpandButton"};
}

void SettingsExpandButton::Fields(FieldVisitor& v) {
    MyButton::Fields(v);
    v("_myRect", _myRect, Required{});
    v("_expandRect", _expandRect, Required{});
    v("_expandCanvas", _expandCanvas, Required{});
    v("_settingsButton", _settingsButton, Required{});
    v("_openDuration", _openDuration, Range{0.0f, 10.0f});
}

void SettingsExpandButton::Awake() {
    MyButton::Awake();
    if (_settingsButton) _settingsButton->OnClick.Add(this, &SettingsExpandButton::CloseSettings);
    // However the scene laid the panel out, the menu starts shut.
    Invoke(kForcedCloseDelay, [this] { CloseSettings(); });
}

void SettingsExpandButton::OnDestroy() {
    if (_settingsButton) _settingsButton->OnClick.Remove(this, &SettingsExpandButton::CloseSettings);
    MyButton::OnDestroy();
}

void SettingsExpandButton::CloseSettings() {
    // Cleared along with the panel; left true, the next press would flip it to false and shut a
    // panel already shut.
    _isActivated = false;
    SwitchExpandMenu(false, true);
}

void SettingsExpandButton::ClickButton() {
    // A refused press leaves before the flag flips, so the flag and the panel stay in step.
    if (!AcceptPress()) return;
    _isActivated = !_isActivated;
    SwitchExpandMenu(_isActivated, false);
}

void SettingsExpandButton::SwitchExpandMenu(bool active, bool force) {
    if (!_expandRect || !_expandCanvas || !_myRect) return;
    const float duration = force ? 0.0f : _openDuration;
    // Both tweens travel this height. At 300, open means the canvas at local y 0 and the button's
    // offsetMin.y at -300; shut means 300 and 0.
    const float height = _expandRect->size().y;

    _tweenCanvas.Kill();
    // Touches are switched only when the slide completes, so a panel on its way keeps the touch
    // state it had.
    _tweenCanvas = tween::MoveLocalY(_expandCanvas->transform(), active ? 0.0f : height, duration)
                       .SetEase(Ease::OutExpo)
                       .OnComplete([this, active] { SetEnableClick(active); });

    _tweenBottom.Kill();
    RectTransform& rect = *_myRect;
    // The button's bottom edge goes down by the panel's height, so a tap anywhere over the open
    // panel's strip still lands on the button.
    _tweenBottom = Tween::To<float>(
                       rect, [&rect] { return -rect.offsetMin().y; },
                       [&rect](float x) { rect.SetOffsetMin(Vector2(0.0f, -x)); }, active ? height : 0.0f, duration)
                       .SetEase(Ease::OutExpo);
}

void SettingsExpandButton::SetEnableClick(bool value) {
    if (!_expandCanvas) return;
    _expandCanvas->SetInteractable(value);
    _expandCanvas->SetBlocksRaycasts(value);
}

void SettingsExpandButton::OnPointerDown(const PointerEventData&) { _isPressed = true; }
void SettingsExpandButton::OnPointerUp(const PointerEventData&) { _isPressed = false; }
// Sliding off the button stops the count, and sliding back does not resume it without a new press.
void SettingsExpandButton::OnPointerExit(const PointerEventData&) { _isPressed = false; }

void SettingsExpandButton::Update() {
    if (!_isPressed) return;
    // Not reset on release: short presses add up to the gesture.
    _holdTime += scene().time().deltaTime;
    // The flag is cleared with the timer, so a finger kept down does not begin a second count.
    if (_holdTime >= kHoldSeconds) {
        Log().info("ShowMediationDebugger");
        _holdTime = 0.0f;
        _isPressed = false;
    }
}

}  // namespace rb
