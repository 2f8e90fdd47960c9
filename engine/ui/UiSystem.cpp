/*
 * Keeps the registered canvases and turns their trees into a flat drawing list. CollectElements
 * sorts the root canvases and walks each with Visit, which hands rectangles, opacity and raycast
 * blocking down from parent to child. Draw then goes through that list and lets each graphic fill
 * the painter. The lists are members reused between frames, so each collection overwrites the
 * previous one.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace rb {

UiSystem::UiSystem(Scene& scene) : SceneSystem(scene), _overlay(scene.System<Overlay2D>()), _painter(_overlay) {
    // The UI's companions exist with it, so that no handler (a click starting the first fade) makes
    // one while the frame loop walks the systems.
    scene.System<InputSystem>();
    scene.System<EventSystem>();
    scene.System<TweenManager>();
}

// Only looks the input system up, which a const scene allows, and falls back to the headless size
// when there is none.
Vector2Int UiSystem::ScreenSizeOf(const Scene& scene) {
    const InputSystem* input = scene.FindSystem<InputSystem>();
    return input ? input->state().screenSize : InputState::kHeadlessScreenSize;
}

// Registering twice keeps the first serial. A canvas that unregisters and registers again gets a
// new one, so it moves above others of equal sorting order.
void UiSystem::Register(Canvas& canvas) {
    for (const Registered& r : _canvases)
        if (r.canvas == &canvas) return;
    _canvases.push_back({&canvas, _nextSerial++});
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Registered& r) { return r.canvas == &canvas; });
}

const std::vector<UiElement>& UiSystem::CollectElements() {
    _elements.clear();
    _roots.clear();
    // Nested canvases are left out here because the walk of their root reaches them; listing them
    // too would draw them twice.
    for (const Registered& r : _canvases)
        if (r.canvas->isRootCanvas()) _roots.push_back(r);
    // Insertion sort: a handful of canvases, and no scratch memory per frame (stable_sort takes some).
    const auto before = [](const Registered& a, const Registered& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        return a.serial < b.serial;
    };
    for (size_t i = 1; i < _roots.size(); ++i)
        for (size_t j = i; j > 0 && before(_roots[j], _roots[j - 1]); --j) std::swap(_roots[j], _roots[j - 1]);
    for (const Registered& r : _roots) Visit(r.canvas->transform(), nullptr, 1.0f, true);
    return _elements;
}

void UiSystem::Visit(Transform& node, const Rect* parentRect, float alpha, bool blocks) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy()) return;
    // A disabled canvas hides its whole subtree, not just itself.
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && !canvas->isActiveAndEnabled()) return;

    RectTransform* rt = go.GetComponent<RectTransform>();
    Rect own;
    const Rect* forChildren = parentRect;  // a plain object passes its parent's rectangle on
    if (rt) {
        rt->ApplyLayout(parentRect);
        own = rt->RectIn(parentRect);
        forChildren = &own;
    }
    if (const CanvasGroup* group = go.GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
        // With groups of 0.5 and 0.5 above, a graphic gets 0.25; an inner group of 0.8 that
        // ignores its parents restarts at 0.8.
        if (group->ignoreParentGroups()) {
            alpha = group->alpha();
            blocks = group->blocksRaycasts();
        } else {
            alpha *= group->alpha();
            blocks = blocks && group->blocksRaycasts();
        }
    }
    // Added before its children are visited, so a parent lies beneath them and later siblings lie
    // on top.
    if (rt)
        if (Graphic* graphic = go.GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled())
            _elements.push_back({graphic, rt, own, alpha, blocks});
    for (Transform* child : node.children()) Visit(*child, forChildren, alpha, blocks);
}

void UiSystem::DrawFrame() {
    const int frame = scene().time().frameCount;
    // Several canvases may ask in the same frame; the first call draws and the rest return, or the
    // triangles would be added again.
    if (frame == _drawnFrame) return;
    _drawnFrame = frame;
    Draw();
}

void UiSystem::Draw() {
    for (const UiElement& e : CollectElements()) {
        Color color = e.graphic->color() * e.graphic->tint();
        color.a *= e.alpha;
        // Fully transparent graphics are skipped only here; they stay in the collected list.
        if (color.a <= 0.0f) continue;
        _painter.SetTransform(Affine2D::FromMatrix(e.rect->transform().localToWorldMatrix()));
        e.graphic->Populate(_painter, e.localRect, color);
    }
}

}  // namespace rb
