#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace rb {

namespace {
const ComponentRegistration<Canvas> kRegistration{"Canvas"};
}  // namespace

void Canvas::Awake() { rectTransform(); }

// A root canvas lays its tree out at once, so that what starts up beneath it (an aim reading its
// crosshair's screen position) already finds everything in place.
void Canvas::OnEnable() {
    scene().System<UiSystem>().Register(*this);
    if (isRootCanvas()) rectTransform().LayOutTree();
}

void Canvas::OnDisable() {
    if (UiSystem* ui = scene().FindSystem<UiSystem>()) ui->Unregister(*this);
}

void Canvas::LateUpdate() {
    if (UiSystem* ui = scene().FindSystem<UiSystem>()) ui->DrawFrame();
}

// A canvas given no rectangle of its own covers its parent's (a root canvas covers the screen anyway).
RectTransform& Canvas::rectTransform() {
    if (RectTransform* rt = GetComponent<RectTransform>()) return *rt;
    auto& rt = gameObject().AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    return rt;
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>(true);
}

Vector2Int Canvas::screenSize() const { return UiSystem::ScreenSizeOf(scene()); }

float Canvas::OwnScaleFactor() const {
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(_scaleFactor, 0.01f);
    const Vector2 screen = Vector2(screenSize());
    if (screen.x <= 0.0f || screen.y <= 0.0f || _referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blend in log space so that a screen twice as wide and half as high comes out at 1.
    const float byWidth = std::log2(screen.x / _referenceResolution.x);
    const float byHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * std::clamp(_matchWidthOrHeight, 0.0f, 1.0f));
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root->OwnScaleFactor();
}

Vector2 Canvas::canvasSize() const { return Vector2(screenSize()) / scaleFactor(); }

}  // namespace rb
