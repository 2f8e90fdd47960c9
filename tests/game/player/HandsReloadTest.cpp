/*
 * Follows a reload from the shots that make room for it to the end of its clip: the button's fill,
 * when a press is accepted, how long the controls stay locked, and how fast the arms play. Most
 * tests set up weapon data or ownership first, then build the rig, fire or tap, and step the world
 * by game time. The rest check what belongs to the hands themselves: the clip's end event, the
 * idle shake, the dropped casing and the haptic tick.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/AnimationEvents.h"
#include "game/player/PlayerHandsBulldog.h"
#include "game/player/ReloadVibro.h"
#include "tests/support/HandsRig.h"

namespace rb {
namespace {

using test::kMachineGun;
using test::kRifle;

class HandsReloadTest : public test::HandsTest {
protected:
    double Now() const { return run.world.scene.time().time; }
    // Stops at the first shot that does not go off, so the failure message gives its index.
    void FireShots(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(FireOnce()) << "shot " << i;
    }
    // Counts the events that sit exactly at the end of the "Recharge" clip and call its completion
    // handler. 1 is the wanted answer, 2 would mean the handler runs twice per reload, and -1 sets
    // a missing clip apart from a clip without the event.
    static int ClipEndEvents(const Animator& animator) {
        for (const AnimationClip* clip : animator.clips())
            if (clip->name() == "Recharge")
                return static_cast<int>(
                    std::count_if(clip->events().begin(), clip->events().end(), [clip](const AnimationEvent& e) {
                        return e.function == "AnimationCompleteHandler" && e.argument == "Recharge" &&
                               e.time == clip->length();
                    }));
        return -1;
    }
};

// The button's fill is the clip's share: 15 of 30 is half; each change bounces the icon and lets
// it settle at 1.
TEST_F(HandsReloadTest, TheReloadButtonFillsWithTheClip) {
    Build();
    FireShots(15);
    EXPECT_EQ(rig.weapon(kRifle).bulletsBeforeReload(), 15);
    EXPECT_FLOAT_EQ(rig.reloadFill().fillAmount(), 0.5f);
    // Firing takes from the clip alone: the reserve after the slash is still 60.
    EXPECT_EQ(rig.button(kRifle).bulletsView().text(), "15/60") << "the bar hears the same shots";
    run.world.RunFor(0.05f);
    EXPECT_GT(rig.reloadIcon().localScale().x, 1.05f) << "bouncing";
    run.world.RunFor(0.2f);
    EXPECT_FLOAT_EQ(rig.reloadIcon().localScale().x, 1.0f);
}

// A reload is asked for only with room in the clip and bullets in reserve, and not twice at once.
TEST_F(HandsReloadTest, AManualReloadNeedsRoomInTheClipAndBulletsInReserve) {
    struct Case {
        const char* what;
        int shots;
        int reserve;
        bool reloads;
    };
    for (const Case c :
         {Case{"full clip", 0, 60, false}, Case{"empty reserve", 1, 0, false}, Case{"room and reserve", 1, 60, true}}) {
        SCOPED_TRACE(c.what);
        // The reserve is set before the rig is built, so the weapon starts its level with it.
        Data(kRifle)->BulletsForOneLevel = c.reserve;
        Build();
        FireShots(c.shots);
        run.world.RunFor(0.2f);  // past the shot's delay
        run.Tap(*rig.reloadButton);
        // A refused press must leave everything usable, so the two controls are expected to be
        // locked exactly when the reload has started.
        EXPECT_EQ(rig.weapon(kRifle).IsReloading(), c.reloads);
        EXPECT_EQ(rig.reloadButton->interactable(), !c.reloads);
        EXPECT_EQ(rig.button(kRifle).button().interactable(), !c.reloads) << "the bar is locked while it runs";
        run.world.scene.DestroyImmediate(*rig.root);  // the next case's level
    }
}

// The bar and the button stay locked for the reload time and a tenth more.
TEST_F(HandsReloadTest, TheLockOfAManualReloadOutlastsTheReloadByATenth) {
    Build();
    FireShots(1);
    run.world.RunFor(0.2f);
    run.Tap(*rig.reloadButton);
    // The press landed in the tap's last frame, so the reload began one frame before the present
    // time.
    const double start = Now() - 1.0 / 60.0;
    ASSERT_TRUE(rig.weapon(kRifle).IsReloading());
    struct Case {
        double at;
        bool reloading, locked;
    };
    // The reload takes 1 s and the lock 1.1 s. The samples lie 0.05 s, or three frames, to either
    // side of those ends: 0.95 is before both, 1.05 between them and 1.15 after both. They must
    // stay in rising order, since the loop can only run time forward.
    for (const Case c : {Case{0.95, true, true}, Case{1.05, false, true}, Case{1.15, false, false}}) {
        while (Now() + 1e-6 < start + c.at) run.world.Frame();
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        EXPECT_EQ(rig.weapon(kRifle).IsReloading(), c.reloading);
        EXPECT_EQ(rig.reloadButton->interactable(), !c.locked);
        EXPECT_EQ(rig.button(kRifle).button().interactable(), !c.locked);
    }
    EXPECT_EQ(rig.weapon(kRifle).bulletsBeforeReload(), 30);
    EXPECT_FLOAT_EQ(rig.reloadFill().fillAmount(), 1.0f);
}

// The machine gun reloads fast: its arms play the reload at 1.45 until the clip's end event.
TEST_F(HandsReloadTest, AFastReloadPlaysQuickerUntilTheClipEnds) {
    Own(kMachineGun);
    Build();
    run.Tap(rig.button(kMachineGun).button());
    RunUntilSwitched();
    Animator& animator = *rig.hands[kMachineGun]->animator();
    rig.manager->PlayReload();
    EXPECT_FLOAT_EQ(animator.speed(), PlayerHands::kFastReloadSpeed);
    // At 1.45 the 0.9 s clip lasts about 0.62 s, so 0.3 s falls inside it and 0.3 + 0.6 = 0.9 s
    // falls after its end.
    run.world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(animator.speed(), PlayerHands::kFastReloadSpeed) << "the clip (0.9 s at 1.45) is still playing";
    run.world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(animator.speed(), 1.0f) << "the clip's end set it back";

    rig.manager->StopIdleShake();
    // The switch put the rifle's hands away, so they are made active directly here, without a
    // second switch.
    rig.hands[kRifle]->gameObject().SetActive(true);
    rig.hands[kRifle]->PlayReload();
    EXPECT_FLOAT_EQ(rig.hands[kRifle]->animator()->speed(), 1.0f) << "a plain reload keeps the speed";
}

// Every pair of hands ends its reload clip with one call, whichever woke first: hands made awake
// before any manager set them up, and hands first brought out by a switch.
TEST_F(HandsReloadTest, TheClipEndEventDoesNotDependOnCreationOrder) {
    GameObject& lone = run.Place("run_arms");
    lone.AddComponent<PlayerHands>();  // wakes now, with no Init before it
    EXPECT_EQ(ClipEndEvents(*lone.GetComponent<Animator>()), 1);

    Own(kMachineGun);
    Build();
    // The lone arms above already woke on this clip. If every waking added its own event, the
    // count here would be 2.
    EXPECT_EQ(ClipEndEvents(*rig.hands[kRifle]->animator()), 1) << "the shared clip keeps one event";
    run.Tap(rig.button(kMachineGun).button());
    RunUntilSwitched();
    EXPECT_EQ(ClipEndEvents(*rig.hands[kMachineGun]->animator()), 1);
}

TEST_F(HandsReloadTest, TheIdleShakeSwaysAroundTheRestPoseAndStopsOnIt) {
    Build();
    PlayerHands& hands = *rig.hands[kRifle];
    const Vector3 rest = hands.originalHandsPosition();
    rig.manager->PlayIdleShake();
    EXPECT_TRUE(hands.IsShaking());
    float farthest = 0.0f;
    // 300 frames are five seconds, long enough to see that the shake goes on repeating.
    for (int i = 0; i < 300; ++i) {
        run.world.Frame();
        farthest = std::max(farthest, glm::length(hands.transform().localPosition() - rest));
    }
    EXPECT_GT(farthest, 0.001f);
    // An offset of up to 0.02 on each of three axes has a length of at most 0.02 times the square
    // root of 3, about 0.0346. The factor 1.75 rounds that root, 1.732, up a little.
    EXPECT_LE(farthest, 0.02f * 1.75f + 1e-4f) << "within the shake's strength on every axis";
    EXPECT_TRUE(hands.IsShaking()) << "it loops for good";
    rig.manager->StopIdleShake();
    EXPECT_FALSE(hands.IsShaking());
    // The rest pose is back at once, with no frame run since the stop. The half second after it
    // shows that no leftover animation moves the hands again.
    EXPECT_EQ(hands.transform().localPosition(), rest);
    run.world.RunFor(0.5f);
    EXPECT_EQ(hands.transform().localPosition(), rest);
}

TEST_F(HandsReloadTest, TheBulldogDropsItsCasingsOnEveryReload) {
    Own(kMachineGun);
    Build();
    // A cast to a reference throws if these hands are of another type, so the test cannot go on
    // with the wrong ones.
    auto& bulldog = dynamic_cast<PlayerHandsBulldog&>(*rig.hands[kMachineGun]);
    Transform& casing = test::RunWorld::Child(*rig.root, "Player/MachineGunHands/Arms/Casing").transform();
    const Vector3 before = casing.localPosition();
    bulldog.PlayReload();
    bulldog.PlayReload();
    // The casing has moved by the end of the two calls, without a frame in between.
    EXPECT_EQ(casing.localPosition(), before + Vector3(0, -2, 0));
}

TEST_F(HandsReloadTest, TheReloadTickIsOneLightHapticFromAClipEvent) {
    Build();
    // The event is sent straight to the hands' object by its name, which spares the test from
    // playing the clip up to the tick.
    EXPECT_EQ(AnimationEventMethods::Dispatch(rig.hands[kRifle]->gameObject(), "PlayVibro", ""), 1);
    run.world.Frame();
    EXPECT_EQ(run.haptics.played, std::vector<std::string>{"Light impact"});
}

}  // namespace
}  // namespace rb
