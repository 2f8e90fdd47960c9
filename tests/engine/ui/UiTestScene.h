#pragma once
// A headless world with a canvas and scripted touches, and short ways to place UI elements in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

// What the overlay held at the end of the frame, copied just before it empties itself.
class OverlayProbe final : public SceneSystem {
public:
    explicit OverlayProbe(Scene& scene) : SceneSystem(scene) {}
    int Priority() const override { return -1; }  // ahead of the overlay's own end of frame
    void OnEndOfFrame() override {
        const Overlay2D* overlay = scene().FindSystem<Overlay2D>();
        _vertices = overlay ? overlay->vertices() : std::vector<OverlayVertex>{};
        _batches = overlay ? overlay->batches() : std::vector<OverlayBatch>{};
    }
    const std::vector<OverlayVertex>& vertices() const { return _vertices; }
    const std::vector<OverlayBatch>& batches() const { return _batches; }

private:
    std::vector<OverlayVertex> _vertices;
    std::vector<OverlayBatch> _batches;
};

class UiScene : public ::testing::Test {
protected:
    UiScene()
        : input(world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>()),
          canvasObject(world.Create("Canvas")),
          canvas(canvasObject.AddComponent<Canvas>()) {
        world.scene.System<OverlayProbe>();
    }

    void SetScreen(int w, int h) { world.scene.System<InputSystem>().SetScreenSize({w, h}); }

    // An element of `size` whose pivot sits `position` away from its anchor point.
    GameObject& Element(const std::string& name, Transform* parent = nullptr, Vector2 anchor = {0.5f, 0.5f},
                        Vector2 position = {0, 0}, Vector2 size = {100, 100}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject& go = world.Create(name, parent ? parent : &canvasObject.transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return go;
    }
    Image& ImageAt(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        // Anchored at the canvas's lower-left: at 1920x1080 canvas units are pixels.
        return Element(name, parent, {0, 0}, center, size).AddComponent<Image>();
    }
    Button& ButtonAt(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        Image& image = ImageAt(name, center, size, parent);
        return image.gameObject().AddComponent<Button>();
    }

    const OverlayProbe& overlay() { return world.scene.System<OverlayProbe>(); }
    EventSystem& events() { return world.scene.System<EventSystem>(); }

    TestWorld world;
    ScriptedInputDriver& input;
    GameObject& canvasObject;
    Canvas& canvas;
};

// Counts a button's events while it lives.
struct ButtonLog {
    explicit ButtonLog(Button& b) : button(b) {
        b.OnClick.Add(this, [this] { ++clicks; });
        b.OnDown.Add(this, [this](const PointerEventData&) { ++downs; });
        b.OnUp.Add(this, [this](const PointerEventData&) { ++ups; });
        b.OnEnter.Add(this, [this](const PointerEventData&) { ++enters; });
        b.OnExit.Add(this, [this](const PointerEventData&) { ++exits; });
    }
    ~ButtonLog() {
        button.OnClick.Remove(this);
        button.OnDown.Remove(this);
        button.OnUp.Remove(this);
        button.OnEnter.Remove(this);
        button.OnExit.Remove(this);
    }
    ButtonLog(const ButtonLog&) = delete;
    ButtonLog& operator=(const ButtonLog&) = delete;
    Button& button;
    int clicks = 0, downs = 0, ups = 0, enters = 0, exits = 0;
};

}  // namespace rb::test
