#pragma once
// The scene's UI: it knows the enabled canvases, lays out their trees, lists the visible elements
// in drawing order, and fills the overlay with them once per frame, at the end of LateUpdate: the
// frame's final state is drawn, and the overlay holds it from then until it empties itself at
// the end of the frame (after the render phase).
#include <cstdint>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiPainter.h"

namespace rb {

class Canvas;
class Graphic;
class RectTransform;
class Transform;

// One visible graphic of this frame with what the tree above it says about it.
struct UiElement {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Rect localRect;
    float alpha = 1.0f;           // the groups' opacities multiplied
    bool blocksRaycasts = true;   // every group above lets the pointer stop here
};

class UiSystem final : public SceneSystem {
public:
    static constexpr int kPriority = InputSystem::kPriority + 10;

    explicit UiSystem(Scene& scene);

    int Priority() const override { return kPriority; }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // The screen the canvases cover: the input layer's (1920x1080 headless unless set).
    static Vector2Int ScreenSizeOf(const Scene& scene);

    // Lays out every enabled canvas and lists its visible graphics, bottom first. The list stays
    // valid until the next call.
    const std::vector<UiElement>& CollectElements();
    // Fills the overlay with the UI, once per frame (the canvases call it from LateUpdate).
    void DrawFrame();
    // Appends the UI's triangles to the overlay now.
    void Draw();

    Overlay2D& overlay() const { return _overlay; }

private:
    struct Registered {
        Canvas* canvas;
        uint64_t serial;
    };
    void Visit(Transform& node, const Rect* parentRect, float alpha, bool blocks);

    Overlay2D& _overlay;
    UiPainter _painter;
    std::vector<Registered> _canvases;
    std::vector<Registered> _roots;
    std::vector<UiElement> _elements;
    uint64_t _nextSerial = 0;
    int _drawnFrame = -1;
};

}  // namespace rb
