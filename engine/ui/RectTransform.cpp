/*
 * Turns anchors, pivot, offset and size into a Transform pose, and reads back a pose that
 * something else has moved. Layout runs from parent to child: ApplyLayout places one element in
 * its parent's rectangle, and ApplyLayoutBelow hands the resulting rectangle down. Each layout
 * records the parent, anchor reference and position it wrote, so anchoredPosition can detect an
 * outside move and convert it to an offset. Setters that depend on the current offset call Absorb
 * before changing a field, then LayOutTree. Screen queries combine the computed rectangle with the
 * Transform's world matrix.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Canvas.h"

namespace rb {

namespace {
const ComponentRegistration<RectTransform> kRegistration{"RectTransform"};
}  // namespace

// The nearest rectangle above: plain objects in between pass their parent's rectangle on, as the
// UI's layout pass does.
const RectTransform* RectTransform::ParentRectTransform() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

// Null both without a Canvas and with a nested one, so a nested canvas is laid out like an
// ordinary element.
Canvas* RectTransform::RootCanvasHere() const {
    Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

// The pivot is the origin of the result. With anchors 0 to 1 across an 800-wide parent, a
// sizeDelta of -20 gives width 780, and pivot 0.5 puts the left edge at -390.
Rect RectTransform::RectIn(const Rect* parentRect) const {
    Vector2 size = _sizeDelta;
    if (const Canvas* canvas = RootCanvasHere()) size = canvas->canvasSize();
    else if (parentRect) size += (_anchorMax - _anchorMin) * parentRect->size;
    return {-_pivot * size, size};
}

// Climbs recursively to a root canvas or the topmost rectangle, computing from the fields at each
// call; nothing is cached.
Rect RectTransform::rect() const {
    if (RootCanvasHere()) return RectIn(nullptr);
    if (const RectTransform* parent = ParentRectTransform()) {
        const Rect parentRect = parent->rect();
        return RectIn(&parentRect);
    }
    return RectIn(nullptr);
}

// The pivot picks the point between the anchors: anchors 0 and 1, pivot 0.25 and a parent spanning
// -400 to 400 give -200.
Vector2 RectTransform::ReferenceIn(const Rect& parentRect) const {
    return parentRect.min + parentRect.size * glm::mix(_anchorMin, _anchorMax, _pivot);
}

Vector2 RectTransform::anchoredPosition() const {
    if (!_laidOut) return _anchoredPosition;
    const Vector3 local = transform().localPosition();
    // Exact comparison works because _written holds the very value layout set; z is left out, as
    // layout never changes it.
    const bool moved = local.x != _written.x || local.y != _written.y;
    if (!moved) return _anchoredPosition;  // also a new parent that kept the local pose: same offset there
    if (transform().parent() != _layoutParent) {
        // A new parent that kept the place on screen: measure from its anchors.
        const RectTransform* parent = ParentRectTransform();
        return parent ? Vector2(local) - ReferenceIn(parent->rect()) : _anchoredPosition;
    }
    // Uses the reference saved by the last layout, since the parent may have been resized after
    // the move.
    return Vector2(local) - _anchorReference;
}

void RectTransform::Absorb() { _anchoredPosition = anchoredPosition(); }

void RectTransform::ApplyLayout(const Rect* parentRect) {
    Transform& t = transform();
    if (Canvas* canvas = RootCanvasHere()) {
        // A root canvas covers the screen; its scale turns canvas units into pixels.
        const Vector2 screen = Vector2(canvas->screenSize());
        const float scale = canvas->scaleFactor();
        // A 1920-pixel screen at scale 2 gives a canvas 960 units wide.
        _sizeDelta = screen / scale;
        const Vector3 local = t.localPosition();
        const Vector3 position{screen * _pivot, local.z};
        if (position != local) t.SetLocalPosition(position);
        const Vector3 scale3{scale, scale, 1.0f};
        if (t.localScale() != scale3) t.SetLocalScale(scale3);
        _laidOut = false;
        return;
    }
    if (!parentRect) {
        _laidOut = false;  // outside any rectangle: the Transform alone says where it is
        return;
    }
    // Must precede the update of _anchorReference. If layout wrote 120 from reference 100 and a
    // tween moved it to 150, the offset becomes 50; a new reference of 200 then gives 250.
    Absorb();
    const Vector2 reference = ReferenceIn(*parentRect);
    const Vector3 local = t.localPosition();
    const Vector3 wanted{reference + _anchoredPosition, local.z};
    if (wanted != local) t.SetLocalPosition(wanted);
    _layoutParent = t.parent();
    _anchorReference = reference;
    _written = Vector2(wanted);
    _laidOut = true;
}

// Passing rectangles down spares each descendant the climb that rect() makes.
void RectTransform::ApplyLayoutBelow(Transform& node, const Rect& parentRect) {
    for (Transform* child : node.children()) {
        if (RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) {
            rt->ApplyLayout(&parentRect);
            ApplyLayoutBelow(*child, rt->RectIn(&parentRect));
        } else {
            ApplyLayoutBelow(*child, parentRect);  // a plain object passes its parent's rectangle on
        }
    }
}

void RectTransform::LayOutTree() {
    Rect parentRect;
    const RectTransform* parent = RootCanvasHere() ? nullptr : ParentRectTransform();
    if (parent) parentRect = parent->rect();
    ApplyLayout(parent ? &parentRect : nullptr);
    ApplyLayoutBelow(transform(), RectIn(parent ? &parentRect : nullptr));
}

void RectTransform::SetAnchorMin(Vector2 a) { SetAnchors(a, _anchorMax); }
void RectTransform::SetAnchorMax(Vector2 a) { SetAnchors(_anchorMin, a); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Absorb();
    _anchorMin = min;
    _anchorMax = max;
    LayOutTree();
}

void RectTransform::SetPivot(Vector2 p) {
    Absorb();
    _pivot = p;
    LayOutTree();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    _anchoredPosition = p;
    _laidOut = false;  // the new value wins over wherever the Transform was moved
    LayOutTree();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    Absorb();
    _sizeDelta = s;
    LayOutTree();
}

void RectTransform::SetSize(Vector2 size) {
    Vector2 span{0.0f};
    if (const RectTransform* parent = RootCanvasHere() ? nullptr : ParentRectTransform())
        span = (_anchorMax - _anchorMin) * parent->rect().size;
    // Anchors spanning 800 and a wanted size of 300 store -500, which RectIn adds back to the
    // span.
    SetSizeDelta(size - span);
}

// Moves one corner and keeps the opposite one. With size 100, pivot 0.5 and offset 0, the corners
// are -50 and 50; setting -30 gives size 80 and offset 10, so the upper corner stays at 50.
void RectTransform::SetOffsetMin(Vector2 offset) {
    Absorb();
    const Vector2 change = offset - offsetMin();
    _sizeDelta -= change;
    _anchoredPosition += change * (Vector2(1.0f) - _pivot);
    // Without this, the Absorb inside ApplyLayout could recompute the offset from a moved
    // Transform and lose the change.
    _laidOut = false;
    LayOutTree();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Absorb();
    const Vector2 change = offset - offsetMax();
    _sizeDelta += change;
    _anchoredPosition += change * _pivot;
    _laidOut = false;
    LayOutTree();
}

Vector2 RectTransform::screenPosition() const { return Vector2(transform().position()); }

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    const Rect r = rect();
    const Affine2D toScreen = Affine2D::FromMatrix(transform().localToWorldMatrix());
    const Vector2 lo = r.min, hi = r.max();
    return {toScreen.Apply(lo), toScreen.Apply({lo.x, hi.y}), toScreen.Apply(hi), toScreen.Apply({hi.x, lo.y})};
}

// For a rotated element this box is larger than the element itself.
Rect RectTransform::ScreenBounds() const {
    const auto corners = ScreenCorners();
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::FromMinMax(lo, hi);
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    return Affine2D::FromMatrix(transform().localToWorldMatrix()).Inverse(screen, local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // The test runs in the element's own space, so rotation is respected; a failed inverse stops
    // before local is read.
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace rb
