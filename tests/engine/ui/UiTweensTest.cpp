/*
 * Runs the tween shortcuts for UI values against real components in a headless scene. Each test
 * places elements through the UiScene helpers, starts tweens on them, steps the world and reads
 * the values back from the components. The scene's TweenManager holds the running tweens, so its
 * active count shows whether finished or orphaned ones were let go.
 */
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestScene.h"

namespace rb {
namespace {

using test::UiScene;

class UiTweens : public UiScene {};

TEST_F(UiTweens, ShortcutsMoveTheirValueOverTheDuration) {
    GameObject& panel = Element("panel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Image& bar = ImageAt("bar", {500, 500}, {200, 20}, &panel.transform());
    bar.SetType(ImageType::Filled);
    Text& label = Element("label").AddComponent<Text>();
    RectTransform& rect = *label.GetComponent<RectTransform>();

    tween::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    tween::Fill(bar, 0.2f, 1.0f).SetEase(Ease::Linear);
    tween::ToColor(label, Color(1, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    tween::Fade(bar, 0.5f, 1.0f).SetEase(Ease::Linear);
    tween::AnchorPosition(rect, {100, 0}, 1.0f).SetEase(Ease::Linear);
    tween::SizeDelta(rect, {300, 100}, 1.0f).SetEase(Ease::Linear);

    world.RunUntil(0.5f);
    EXPECT_NEAR(group.alpha(), 0.5f, 0.02f);
    // Each expected value is halfway between start and target: the bar starts full, so 1 to 0.2
    // gives 0.6, and its alpha 1 to 0.5 gives 0.75.
    EXPECT_NEAR(bar.fillAmount(), 0.6f, 0.02f);
    EXPECT_NEAR(label.color().g, 0.5f, 0.02f);
    EXPECT_NEAR(bar.color().a, 0.75f, 0.02f);
    EXPECT_EQ(bar.color().g, 1.0f) << "fading a graphic keeps its colour";
    EXPECT_NEAR(rect.anchoredPosition().x, 50.0f, 2.0f);
    EXPECT_NEAR(rect.sizeDelta().x, 200.0f, 2.0f);

    world.RunUntil(1.1f);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.2f);
    EXPECT_EQ(label.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(rect.anchoredPosition(), Vector2(100, 0));
    EXPECT_EQ(world.scene.System<TweenManager>().activeCount(), 0u);
}

TEST_F(UiTweens, AnOvershootingFillStaysWithinTheBar) {
    Image& bar = ImageAt("bar", {500, 500}, {200, 20});
    bar.SetFillAmount(0.5f);
    // OutBack runs past its end value before settling, so from 0.5 towards 1 the eased value would
    // exceed a full bar partway through. Hence the check after each frame, not just at the end.
    tween::Fill(bar, 1.0f, 1.0f).SetEase(Ease::OutBack);
    for (int i = 0; i < 70; ++i) {
        world.Frame();
        ASSERT_LE(bar.fillAmount(), 1.0f) << "frame " << i;
    }
}

TEST_F(UiTweens, AFadeRunsOnUnscaledTimeWhileTheGameIsPaused) {
    CanvasGroup& window = Element("window").AddComponent<CanvasGroup>();
    window.SetAlpha(0.0f);
    world.scene.time().timeScale = 0.0f;
    // With timeScale at 0 scaled time stands still, so only the unscaled update lets this 0.25 s
    // fade finish within the 0.3 s run.
    tween::Fade(window, 1.0f, 0.25f).SetUpdate(true);
    world.RunFor(0.3f);
    EXPECT_EQ(window.alpha(), 1.0f);
}

TEST_F(UiTweens, DestroyingTheTargetEndsItsTweenSilently) {
    Image& bar = ImageAt("bar", {500, 500}, {200, 20});
    tween::Fill(bar, 0.0f, 1.0f);
    world.RunFor(0.2f);
    Destroy(bar.gameObject());
    world.RunFor(1.0f);
    EXPECT_EQ(world.scene.System<TweenManager>().activeCount(), 0u);
}

}  // namespace
}  // namespace rb
