#pragma once
// A headless 1920x1080 screen for the aiming tests: scripted fingers, a pixel canvas for buttons
// and HUD pieces, and a recorder for the input readers' events.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/render/Renderer.h"
#include "engine/services/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

inline constexpr Vector2Int kScreen{1920, 1080};

// One world with its input and screen, an empty store in memory and recording haptics; the canvas
// is made on first use.
struct TouchScene {
    KeyValueStore store;
    SavedStore::Scope useStore{store};
    RecordingHaptics haptics;
    Haptics::Scope useHaptics{haptics};
    TestWorld world;
    ScriptedInputDriver& input = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    GameObject* canvasObject = nullptr;

    TouchScene() {
        world.scene.System<InputSystem>().SetScreenSize(kScreen);
        world.scene.System<Renderer>().SetScreenSize(kScreen);  // cameras measure the same screen
    }

    // A canvas of one unit per pixel (ConstantPixelSize, factor 1) covering the screen.
    Canvas& canvas() {
        if (!canvasObject) {
            canvasObject = &world.Create("Canvas");
            auto& c = canvasObject->AddComponent<Canvas>();
            c.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        }
        return *canvasObject->GetComponent<Canvas>();
    }

    // An element anchored at the screen's lower-left corner, its centre at `centre` pixels.
    RectTransform& Element(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
        GameObject& go = world.Create(name, parent ? parent : &canvas().transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(centre);
        return rt;
    }

    // A copy of content/templates/<name>.json, which must load without errors.
    GameObject& Place(const char* name, Transform* parent = nullptr) {
        ContentLibrary& library = world.scene.System<ContentLibrary>();
        ContentErrors errors;
        EXPECT_NE(library.LoadTemplate(name, errors), nullptr) << name;
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        GameObject* copy = library.Instantiate(name, parent);
        if (!copy) throw std::runtime_error(std::string("cannot place ") + name);
        return *copy;
    }
    // A HUD template under the canvas.
    GameObject& PlaceOnCanvas(const char* name) { return Place(name, &canvas().transform()); }

    // A button-like panel that catches touches.
    Image& Panel(Vector2 centre, Vector2 size) {
        return Element("Panel", centre, size).gameObject().AddComponent<Image>();
    }
};

// What an input reader said, in order: "began (x, y)", "stay (x, y)", "ended", "floats (x, y)".
struct EventLog {
    std::vector<std::string> entries;

    static std::string Text(const char* what, Vector2 v) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%s (%g, %g)", what, v.x, v.y);
        return buffer;
    }
    void Began(Vector2 v) { entries.push_back(Text("began", v)); }
    void Stay(Vector2 v) { entries.push_back(Text("stay", v)); }
    void Ended() { entries.push_back("ended"); }
    void Floats(Vector2 v) { entries.push_back(Text("floats", v)); }

    // Takes what was said since the last call.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }

    template <class Reader>
    void Listen(Reader& reader) {
        reader.OnTouchBegan.Add(this, [this](Vector2 v) { Began(v); });
        reader.OnTouchStay.Add(this, [this](Vector2 v) { Stay(v); });
        reader.OnTouchEnded.Add(this, [this] { Ended(); });
        if constexpr (requires { reader.OnJoystickFloats; })
            reader.OnJoystickFloats.Add(this, [this](Vector2 v) { Floats(v); });
    }
};

using Entries = std::vector<std::string>;

}  // namespace rb::test
