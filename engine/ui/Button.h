#pragma once
// A pressable UI element. It clicks when the pointer goes down and comes up on it while it and
// every group above it are interactable, tells listeners of pointer down, up, enter and exit, and
// tints its graphic while pressed or not interactable.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace rb {

class Button final : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    Event<> OnClick;
    // The pointer's own events, sent whether or not the button is interactable.
    Event<const PointerEventData&> OnDown;
    Event<const PointerEventData&> OnUp;
    Event<const PointerEventData&> OnEnter;
    Event<const PointerEventData&> OnExit;

    void Fields(FieldVisitor& v) override {
        v("_interactable", _interactable);
        v("_targetGraphic", _targetGraphic);
        v("_normalColor", _normalColor);
        v("_pressedColor", _pressedColor);
        v("_disabledColor", _disabledColor);
    }

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Its own flag and every group above it (up to one that ignores its parents).
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }
    bool isHovered() const { return _hovered; }
    // The graphic it tints: its own object's when none is set.
    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

    // A click from code (keyboard shortcuts, the autoplayer), under the same rule as a tap.
    void Press();

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace rb
