#pragma once
// Economy screens as the game places them: templates from content/templates under a canvas, the
// real frame loop, a scripted finger and recorded haptics, over a fresh store in memory.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

class EconomyUiTest : public EconomyTest {
protected:
    EconomyUiTest() {
        world.scene.System<EventSystem>();
        canvas.AddComponent<Canvas>();
    }

    // A live copy of templates/<name>.json, which must load without a single error. Windows carry
    // their own canvas and are placed as roots; everything else goes under the screen's canvas.
    GameObject& Place(const std::string& name, bool underCanvas = true) {
        ContentErrors errors;
        GameObject* root = library.LoadTemplate(name, errors);
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        if (!root) throw std::runtime_error("template " + name + " did not load");
        return world.scene.Instantiate(*root, underCanvas ? &canvas.transform() : nullptr);
    }

    GameObject& Child(GameObject& root, const char* path) {
        Transform* t = root.transform().Find(path);
        if (!t) throw std::runtime_error(std::string("no child ") + path + " under " + root.name());
        return t->gameObject();
    }

    static Vector2 CenterOf(const Component& c) {
        return c.gameObject().GetComponent<RectTransform>()->ScreenBounds().center();
    }
    // Finger down on the element for a frame, then up: the frames run here.
    void Tap(const Component& c) {
        input.Tap(CenterOf(c));
        world.RunFrames(2);
    }

    int Played(const std::string& preset) const {
        return static_cast<int>(std::count(haptics.played.begin(), haptics.played.end(), preset));
    }

    TestWorld world;
    ContentLibrary& library = world.scene.System<ContentLibrary>();
    ScriptedInputDriver& input = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    RecordingHaptics haptics;
    Haptics::Scope useHaptics{haptics};
    GameObject& canvas = world.Create("Canvas");
};

}  // namespace rb::test
