#pragma once
// Where a UI element sits: anchors in its parent's rectangle, a pivot, an offset from the anchors
// and a size. It lives next to the object's Transform and drives it, so the Transform's world
// position is the pivot's screen position in pixels (origin bottom-left); local scale and rotation
// are the Transform's. Moving the Transform directly (a tween, `SetPosition`) moves the anchored
// position with it.
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace rb {

class Canvas;

class RectTransform final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_anchorMin", _anchorMin);
        v("_anchorMax", _anchorMax);
        v("_anchoredPosition", _anchoredPosition);
        v("_sizeDelta", _sizeDelta);
        v("_pivot", _pivot);
    }

    // Fractions of the parent's rectangle: (0, 0) its lower-left corner, (1, 1) its upper-right.
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vector2 a);
    void SetAnchorMax(Vector2 a);
    void SetAnchors(Vector2 min, Vector2 max);
    // The point the element is positioned and rotated about, as a fraction of its own rectangle.
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 p);
    // The pivot's offset from the anchors' reference point, in canvas units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Size beyond what the anchors span (the whole size when the anchors meet at one point).
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s);
    // The rectangle's size, whatever its anchors: sizeDelta takes what the anchors do not span.
    void SetSize(Vector2 size);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
    Vector2 offsetMax() const { return anchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot); }
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    // The rectangle in the element's own space (the pivot is the origin), in canvas units.
    Rect rect() const;
    Vector2 size() const { return rect().size; }
    // The pivot on the screen: the same point as transform().position().
    Vector2 screenPosition() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vector2, 4> ScreenCorners() const;
    Rect ScreenBounds() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The screen point in the element's own space; false when it is scaled to nothing.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;

    // Places the Transform where the anchors say, given the parent's rectangle (null: a root).
    // The UI does it every frame from the canvases down; the setters do it at once for this
    // element and everything below it.
    void ApplyLayout(const Rect* parentRect);
    // This element's rectangle for a given parent rectangle (null: a root).
    Rect RectIn(const Rect* parentRect) const;
    // Lays out this element and everything below it now.
    void LayOutTree();

private:
    const RectTransform* ParentRectTransform() const;
    Canvas* RootCanvasHere() const;
    void Absorb();  // takes in a Transform moved from outside before a field changes
    void ApplyLayoutBelow(Transform& node, const Rect& parentRect);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _anchoredPosition{0.0f};
    Vector2 _sizeDelta{100.0f};
    Vector2 _pivot{0.5f};

    Vector2 ReferenceIn(const Rect& parentRect) const;

    // Layout's last word: the parent it worked in, the anchors' reference point there and the
    // local position it wrote.
    const Transform* _layoutParent = nullptr;
    Vector2 _anchorReference{0.0f};
    Vector2 _written{0.0f};
    bool _laidOut = false;
};

}  // namespace rb
