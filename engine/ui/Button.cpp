/*
 * Turns pointer events into button state and listener events, and that state into a tint. The
 * enter, exit, down and up handlers set the flags before raising, so listeners see the new state;
 * LateUpdate then picks the colour from them each frame.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace rb {

namespace {
const ComponentRegistration<Button> kRegistration{"Button"};
}  // namespace

void Button::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    if (!_interactable) return false;
    // Nearest group first. A disabled group is skipped along with its ignore flag, while an
    // enabled one that is not interactable blocks the button even if it ignores its parents.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!group->interactable()) return false;
        if (group->ignoreParentGroups()) break;
    }
    return true;
}

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) OnClick.Raise();
}

void Button::OnPointerEnter(const PointerEventData& data) {
    _hovered = true;
    OnEnter.Raise(data);
}

void Button::OnPointerExit(const PointerEventData& data) {
    _hovered = false;
    OnExit.Raise(data);
}

void Button::OnPointerDown(const PointerEventData& data) {
    _pressed = true;
    OnDown.Raise(data);
}

void Button::OnPointerUp(const PointerEventData& data) {
    _pressed = false;
    OnUp.Raise(data);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) OnClick.Raise();
}

void Button::OnDisable() {
    // Cleared so that a button disabled mid-press does not come back pressed.
    _pressed = _hovered = false;
    if (Graphic* g = _targetGraphic.Get()) g->SetTint(Color::White());
}

// Before the canvases draw (they come after every other LateUpdate).
void Button::LateUpdate() {
    Graphic* g = _targetGraphic.Get();
    if (!g) return;
    // Not interactable wins over pressed. Dragging off a held button shows the normal colour, and
    // dragging back shows pressed again.
    if (!IsInteractable()) g->SetTint(_disabledColor);
    else if (_pressed && _hovered) g->SetTint(_pressedColor);
    else g->SetTint(_normalColor);
}

}  // namespace rb
