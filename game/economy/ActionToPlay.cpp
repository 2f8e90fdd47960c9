#include "game/economy/ActionToPlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/MyVibration.h"
#include "game/economy/UIGroupExtension.h"

namespace rb {

namespace {
const ComponentRegistration<ActionToPlay> kRegistration{"ActionToPlay"};
}

void ActionToPlay::Fields(FieldVisitor& v) {
    v("_canvasGroup", _canvasGroup);
    v("_button", _button);
    v("_image", _image);
    v("_blockedControl", _blockedControl);
    v("_hideTime", _hideTime, Range{0.0f, 10.0f});
}

void ActionToPlay::Awake() {
    if (!_canvasGroup) _canvasGroup = GetComponent<CanvasGroup>();
    if (!_button) _button = GetComponent<Button>();
    if (!_image) _image = GetComponent<Image>();
    if (_button) _button->OnClick.Add(this, &ActionToPlay::OnClick);
}

void ActionToPlay::OnDestroy() {
    if (_button) _button->OnClick.Remove(this, &ActionToPlay::OnClick);
}

void ActionToPlay::Init(bool blockedControl, float hideTime) {
    _blockedControl = blockedControl;
    _hideTime = hideTime;
    // The window may call this before this component's own creation step has run.
    if (!_button) _button = GetComponent<Button>();
    if (!_image) _image = GetComponent<Image>();
    if (_button) _button->SetInteractable(blockedControl);
    if (_image) _image->SetRaycastTarget(blockedControl);
}

void ActionToPlay::ShowView() {
    gameObject().SetActive(true);
    if (_canvasGroup) UIGroupExtension::Show(*_canvasGroup, 0.0f, 0.0f);
    _active = true;
}

void ActionToPlay::HideView() {
    _active = false;
    if (!_canvasGroup) {
        gameObject().SetActive(false);
        return;
    }
    UIGroupExtension::Hide(*_canvasGroup, _hideTime, 0.0f, [this] { gameObject().SetActive(false); });
}

void ActionToPlay::OnClick() {
    if (!_active) return;
    // Cleared before anyone hears of it: a second tap of the same touch, or one while the host is
    // still starting the level, must not start it twice.
    _active = false;
    OnComplete.Raise();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

}  // namespace rb
