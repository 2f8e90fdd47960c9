/*
 * Checks Helper::IsPointerOverUI against a small canvas driven by a scripted pointer. The fixture
 * builds the screen, canvas and panel once per test, and OverUIAt then holds the pointer at a
 * point, runs a frame and asks the helper. The answer depends on the input system and on the UI
 * having been processed, which is why a frame has to run between moving the pointer and asking. A
 * last test uses a bare world with no canvas at all.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/Helper.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// A 1920x1080 screen with a canvas in pixels and one 200x200 panel centred at (300, 300).
struct PointerOverUITest : ::testing::Test {
    test::TestWorld world;
    // Initialised from world, so it must stay declared after it.
    ScriptedInputDriver& input = world.scene.System<InputSystem>().UseDriver<ScriptedInputDriver>();
    Image* panel = nullptr;

    void SetUp() override {
        world.scene.System<InputSystem>().SetScreenSize({1920, 1080});
        GameObject& canvas = world.Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& element = world.Create("Panel", &canvas.transform());
        auto& rt = element.AddComponent<RectTransform>();
        // With both anchors at the origin corner, the anchored position is in plain screen pixels,
        // and the panel covers 200 to 400 on both axes.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetSizeDelta({200, 200});
        rt.SetAnchoredPosition({300, 300});
        panel = &element.AddComponent<Image>();
    }
    bool OverUIAt(Vector2 position) {
        input.Hold(position);
        world.Frame();
        return Helper::IsPointerOverUI();
    }
};

TEST_F(PointerOverUITest, TellsWhetherTheFingerRestsOnAnElement) {
    struct Case {
        Vector2 at;
        bool over;
    };
    // (210, 390) lies 10 pixels inside two edges, while (300, 420) is 20 pixels past the 400 edge
    // in y alone.
    for (Case c : {Case{{300, 300}, true}, Case{{210, 390}, true}, Case{{1000, 300}, false}, Case{{300, 420}, false}})
        EXPECT_EQ(OverUIAt(c.at), c.over) << "at " << c.at.x << ", " << c.at.y;
}

TEST_F(PointerOverUITest, AnElementThatDoesNotCatchTouchesIsNotCounted) {
    // The point asked about is the first hit of the test above, so the flag alone changes the
    // answer.
    panel->SetRaycastTarget(false);
    EXPECT_FALSE(OverUIAt({300, 300}));
}

TEST(PointerOverUIWithoutUI, ASceneWithoutUIIsNeverUnderThePointer) {
    test::TestWorld world;
    world.Frame();
    EXPECT_FALSE(Helper::IsPointerOverUI());
}

}  // namespace
}  // namespace rb
