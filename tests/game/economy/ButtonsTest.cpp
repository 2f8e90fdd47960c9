/*
 * Tests the game's button on a placed template: presses, the greyed state, the show and hide pops,
 * and how its content is loaded. The fixture counts clicks through OnClick and runs one frame so
 * that the button is laid out before a tap. A press is judged by its clicks, its sound and its
 * haptics together, since a refused one must give no feedback either.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/economy/MyButton.h"
#include "tests/game/core/ContentFaults.h"
#include "tests/game/economy/UiFixture.h"

namespace rb {
namespace {

class MyButtonTest : public test::EconomyUiTest {
protected:
    MyButtonTest() : button(*Place("economy_button").GetComponent<MyButton>()) {
        button.OnClick.Add(this, [this] { ++clicks; });
        world.Frame();  // laid out
    }
    MyButton& button;
    int clicks = 0;
};

TEST_F(MyButtonTest, AnAcceptedPressClicksAndTicksOnce) {
    Tap(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Played("Light impact"), 1);
    EXPECT_EQ(haptics.played.size(), 1u);
}

TEST_F(MyButtonTest, ANonInteractableButtonIsGreyAndIgnoresPresses) {
    Image& image = *button.GetComponent<Image>();
    button.SetInteractable(false);
    EXPECT_EQ(image.color(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(button.GetComponent<Button>()->IsInteractable()) << "the engine button stays clickable";
    // The engine button still takes this press, so it is MyButton that has to drop it, along with
    // its haptic tick.
    Tap(button);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(haptics.played.empty());

    button.SetInteractable(true);
    EXPECT_EQ(image.color(), Color::White());
    Tap(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MyButtonTest, AnImmediateShowReplacesARunningHide) {
    button.Hide(false);
    world.RunFrames(3);
    EXPECT_LT(button.transform().localScale().x, 1.0f) << "the hide has begun";
    // Asks for a second hide while the first is running, so the immediate show has to cancel
    // whatever is left of both.
    button.Hide(false);
    button.Show(true);
    EXPECT_EQ(button.transform().localScale(), Vector3(1.0f));
    EXPECT_FALSE(button.IsAnimating());
    // Long enough for a leftover hide to shrink the button again, which the scale read at once
    // after Show could not reveal.
    world.RunFor(0.5f);
    EXPECT_EQ(button.transform().localScale(), Vector3(1.0f));
}

TEST_F(MyButtonTest, PopsRunWhileTheGameIsPaused) {
    // Scaled time stands still from here on, so the pops can only progress on unscaled time.
    world.scene.time().timeScale = 0.0f;
    button.Hide(false);
    world.RunFor(0.3f);
    EXPECT_EQ(button.transform().localScale(), Vector3(0.0f));
    button.Show(false);
    world.RunFor(0.1f);
    // After 0.1 s the pop must be under way, and after 0.3 s in all it must have ended at exactly
    // full size.
    const float midway = button.transform().localScale().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    world.RunFor(0.2f);
    EXPECT_EQ(button.transform().localScale(), Vector3(1.0f));
}

// A button accepts presses from its creation: only the game turns that off (SetInteractable), and
// greys it as it does. Content that would place one switched off is refused at load, not shown
// white while it ignores every press.
TEST(MyButtonContent, AButtonPlacedNotInteractableIsALoadError) {
    const test::WrittenFile file{"templates/off_button.json", R"({"name": "Off", "components": [
        {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
        {"type": "MyButton", "_interactable": false}]})"};
    const std::vector<ContentError> errors = test::ErrorsInWrittenFiles({file});
    ASSERT_EQ(errors.size(), 1u);
    // Component indices in the path count from zero, so 3 is the fourth entry, MyButton.
    EXPECT_EQ(errors[0].path, "/components/3/_interactable");
    EXPECT_NE(errors[0].message.find("unknown field \"_interactable\" of MyButton"), std::string::npos)
        << errors[0].message;
}

}  // namespace
}  // namespace rb
