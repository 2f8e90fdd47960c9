#pragma once
// Something the UI draws in its rectangle (an image, a text label), with a colour and a flag for
// whether it catches touches.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace rb {

class UiPainter;

class Graphic : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_color", _color);
        v("_raycastTarget", _raycastTarget);
    }

    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Whether the pointer stops on it (and counts as over the UI there).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool catches) { _raycastTarget = catches; }

    // A multiplier a button's state puts over the colour (pressed, disabled), apart from the
    // colour that game code and tweens set.
    const Color& tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    // Added with the first graphic when the object has none.
    RectTransform& rectTransform();

    // Appends its triangles for `rect` (its own space), drawn in `color` (opacity and tint included).
    virtual void Populate(UiPainter& painter, const Rect& rect, const Color& color) = 0;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void Awake() override { rectTransform(); }

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace rb
