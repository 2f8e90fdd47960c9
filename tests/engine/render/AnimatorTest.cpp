/*
 * Plays small hand-made clips on a three-level hierarchy and checks the poses, state times and
 * events that come out. HandsController builds the states, and Hands creates objects whose names
 * match the curve paths and gives the animator that controller. Tests then start a state, run the
 * world for a known time, and read the transforms, the state info or what ClipListener heard.
 * Expected values follow from the clip lengths and from 60 frames to the second.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "engine/render/Animator.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// Hears clip events the way game components do: by a method registered under a name.
class ClipListener : public Component {
public:
    std::vector<std::string> heard;
    // The argument is only a view, so it is stored as a string of its own that the test can read
    // later.
    void OnClipEnd(std::string_view argument) { heard.emplace_back(argument); }
};
// Has no registration of its own: it can hear events only through the one made for its base class.
class LoudClipListener final : public ClipListener {};
// Ties the name used in the clips' events to the method. The string has to match the one passed to
// AddEvent, or the listener hears nothing.
const AnimationEventMethod<ClipListener> kOnClipEnd{"OnClipEnd", &ClipListener::OnClipEnd};

AnimationCurve Constant(std::string path, AnimatedProperty property, Vector3 value) {
    // Two equal keys give the same value at whatever time the curve is sampled, so the clip's
    // length does not matter: Reload ends at 0.5 s, before the second key, and still holds its
    // scale.
    return {std::move(path), property, {Keyframe{0.0f, value}, Keyframe{1.0f, value}}};
}

// The clip gets no name here. Tests find it under the name of the state it was added with.
AnimationClip Clip(float length, bool loop, std::vector<AnimationCurve> curves) {
    AnimationClip clip;
    clip.SetLength(length);
    clip.SetLooping(loop);
    for (auto& c : curves) clip.AddCurve(std::move(c));
    return clip;
}

// Idle holds the arm at x = 0, Aim at x = 10; Wave moves it from 0 to 10 over 2 s and turns the
// hand; Reload is 0.5 s long and loops.
std::shared_ptr<AnimatorController> HandsController() {
    auto c = std::make_shared<AnimatorController>();
    // This makes layer 0, which the states below are added to; a test that calls AddLayer again
    // gets layer 1.
    c->AddLayer();
    // Added first, so this is the state the animator starts in and returns to after the object was
    // inactive.
    c->AddState(0, "Idle", Clip(1.0f, true, {Constant("Arm", AnimatedProperty::LocalPosition, {0, 0, 0})}));
    c->AddState(0, "Aim", Clip(1.0f, true, {Constant("Arm", AnimatedProperty::LocalPosition, {10, 0, 0})}));
    c->AddState(0, "Wave",
                Clip(2.0f, false,
                     {AnimationCurve{"Arm", AnimatedProperty::LocalPosition, {Keyframe{0, {0, 0, 0}}, Keyframe{2, {10, 0, 0}}}},
                      AnimationCurve{"Arm/Hand", AnimatedProperty::LocalRotation,
                                     {Keyframe{0, {0, 0, 0}}, Keyframe{2, {0, 90, 0}}}}}));
    c->AddState(0, "Reload", Clip(0.5f, true, {Constant("Arm", AnimatedProperty::LocalScale, {2, 2, 2})}));
    return c;
}

struct Hands {
    TestWorld w;
    GameObject* root;
    Transform* arm;
    Transform* hand;
    Animator* animator;
    ClipListener* listener;
    // Each call without an argument makes a fresh controller, so events that one test adds to its
    // clips do not reach another. A test that wants to change the controller passes its own and
    // keeps the pointer.
    explicit Hands(std::shared_ptr<AnimatorController> controller = HandsController()) {
        root = &w.Create("Hands");
        arm = &w.Create("Arm", &root->transform()).transform();
        hand = &w.Create("Hand", arm).transform();
        // On the same object as the animator, which is where clip events are delivered.
        listener = &root->AddComponent<ClipListener>();
        animator = &root->AddComponent<Animator>();
        animator->SetController(std::move(controller));
    }
    float armX() const { return arm->localPosition().x; }
};

TEST(Animator, StartsInTheDefaultStateAndPlaysClipsOnNamedChildren) {
    Hands h;
    h.w.Frame();
    EXPECT_TRUE(h.animator->GetCurrentStateInfo().IsName("Idle"));
    h.animator->Play("Wave");
    h.w.RunFor(1.0f);
    EXPECT_NEAR(h.armX(), 5.0f, 0.1f);
    EXPECT_NEAR(h.hand->localEulerAngles().y, 45.0f, 1.0f) << "child paths reach grandchildren";
    // This brings Wave to 3 s, one second past its end.
    h.w.RunFor(2.0f);
    EXPECT_NEAR(h.armX(), 10.0f, 1e-4f) << "a clip that does not loop holds its last frame";
}

// A state added to the controller after the animator bound to it plays like the others, and what
// was playing goes on.
TEST(Animator, AStateAddedAfterBindingPlaysAndThePlayingOneGoesOn) {
    auto controller = HandsController();
    Hands h(controller);
    h.animator->Play("Wave");
    h.w.RunFor(1.0f);
    // No other state moves the hand's position, so a y of 7 can come only from this one.
    controller->AddState(0, "Late", Clip(1.0f, true, {Constant("Arm/Hand", AnimatedProperty::LocalPosition, {0, 7, 0})}));
    h.w.Frame();
    EXPECT_TRUE(h.animator->GetCurrentStateInfo().IsName("Wave")) << "still waving";
    // After 1 s the arm is near 5. Had the new state made Wave start over, it would be close to 0.
    EXPECT_GT(h.armX(), 4.5f);
    h.animator->Play("Late");
    h.w.Frame();
    EXPECT_NEAR(h.hand->localPosition().y, 7.0f, 1e-4f);
}

TEST(Animator, CrossFadeBlendsLinearlyOverAFractionOfTheCurrentStateLength) {
    Hands h;
    h.w.Frame();
    // The fade takes 0.5 s, or 30 frames, so 6, 15 and 24 frames give weights of 0.2, 0.5 and 0.8.
    // Idle holds x = 0 and Aim x = 10, which makes the arm's x ten times the weight.
    h.animator->CrossFade("Aim", 0.5f);  // half of Idle's 1 s
    EXPECT_TRUE(h.animator->IsInTransition());
    EXPECT_TRUE(h.animator->GetNextStateInfo().IsName("Aim"));
    struct Case {
        int frames;
        float weight;
    };
    int done = 0;
    for (auto [frames, weight] : {Case{6, 0.2f}, Case{15, 0.5f}, Case{24, 0.8f}}) {
        // The cases give totals since the fade began, so only the difference is run: 6, 9 and 9
        // frames. The 6 after the loop complete the 30.
        h.w.RunFrames(frames - done);
        done = frames;
        EXPECT_NEAR(h.animator->transitionWeight(), weight, 1e-3f) << frames << " frames";
        EXPECT_NEAR(h.armX(), 10.0f * weight, 1e-2f) << frames << " frames";
    }
    h.w.RunFrames(6);
    EXPECT_FALSE(h.animator->IsInTransition());
    EXPECT_TRUE(h.animator->GetCurrentStateInfo().IsName("Aim"));
    EXPECT_NEAR(h.armX(), 10.0f, 1e-4f);
}

TEST(Animator, CrossFadeToThePlayingStateOrTheOneBeingFadedToChangesNothing) {
    Hands h;
    h.w.Frame();
    h.animator->CrossFade("Idle", 0.25f);
    EXPECT_FALSE(h.animator->IsInTransition());
    h.animator->CrossFade("Aim", 0.5f);
    h.w.RunFrames(15);
    // Asked for halfway through the fade; a restart would bring the weight back to 0.
    h.animator->CrossFade("Aim", 0.5f);
    EXPECT_NEAR(h.animator->transitionWeight(), 0.5f, 1e-3f) << "the fade is not restarted";
}

TEST(Animator, SpeedScalesTime) {
    for (float speed : {0.5f, 1.0f, 1.45f, 2.0f}) {
        Hands h;
        h.animator->Play("Wave");
        h.animator->SetSpeed(speed);
        h.w.RunFor(0.5f);
        // Half a second is a quarter of Wave's 2 s, scaled by the speed: at 1.45 the expected time
        // is 0.3625.
        EXPECT_NEAR(h.animator->GetCurrentStateInfo().normalizedTime, 0.25f * speed, 1e-3f) << "speed " << speed;
    }
}

TEST(Animator, ADisabledAnimatorHoldsItsPose) {
    Hands h;
    h.animator->Play("Wave");
    h.w.RunFor(0.5f);
    const float held = h.armX();
    h.animator->SetEnabled(false);
    h.w.RunFor(1.0f);
    EXPECT_FLOAT_EQ(h.armX(), held);
    h.animator->SetEnabled(true);
    h.w.RunFor(0.5f);
    // Two enabled stretches of 0.5 s add up to 1 s, which puts the arm at 5. Had the disabled
    // second counted too, Wave would have reached its end at 10.
    EXPECT_NEAR(h.armX(), 5.0f, 0.1f) << "it goes on from where it stopped";
}

TEST(Animator, AnEventAtTheEndOfALoopingClipFiresOncePerLoopWithItsArgument) {
    Hands h;
    AnimationClip* reload = nullptr;
    // The list gives the clips that the animator plays, so an event added through it takes effect
    // at the next Play.
    for (AnimationClip* clip : h.animator->clips())
        if (clip->name() == "Reload") reload = clip;
    ASSERT_NE(reload, nullptr);
    reload->AddEvent({reload->length(), "OnClipEnd", "Reload"});
    reload->AddEvent({reload->length(), "OnClipEnd", "Reload"});  // the same event again is kept once
    EXPECT_EQ(reload->events().size(), 1u);
    h.animator->Play("Reload");
    // The ends fall at 0.5, 1.0, 1.5 and 2.0 s. The extra 0.1 s carries the run safely past the
    // fourth and stays well short of the fifth at 2.5.
    h.w.RunFor(2.1f);  // four loops of 0.5 s
    ASSERT_EQ(h.listener->heard.size(), 4u);
    for (const std::string& arg : h.listener->heard) EXPECT_EQ(arg, "Reload");
}

TEST(Animator, AnEventOfAClipThatDoesNotLoopFiresOnce) {
    Hands h;
    for (AnimationClip* clip : h.animator->clips())
        if (clip->name() == "Wave") clip->AddEvent({2.0f, "OnClipEnd", "waved"});
    h.animator->Play("Wave");
    // Wave ends at 2 s and then holds its last frame for 3 s more, during which the event at its
    // end must not fire again.
    h.w.RunFor(5.0f);
    EXPECT_EQ(h.listener->heard, std::vector<std::string>{"waved"});
}

TEST(Animator, AnEventAtTheStartFiresWhenTheStateBegins) {
    Hands h;
    // An event at time 0 lies on the very edge of the first frame's span of time, where it could
    // easily be skipped.
    for (AnimationClip* clip : h.animator->clips())
        if (clip->name() == "Aim") clip->AddEvent({0.0f, "OnClipEnd", "aim"});
    h.animator->Play("Aim");
    h.w.Frame();
    EXPECT_EQ(h.listener->heard.size(), 1u);
}

TEST(Animator, EventsReachComponentsThroughTheirBaseClassesOnce) {
    Hands h;
    auto& loud = h.root->AddComponent<LoudClipListener>();
    for (AnimationClip* clip : h.animator->clips())
        if (clip->name() == "Reload") clip->AddEvent({0.25f, "OnClipEnd", "mid"});
    h.animator->Play("Reload");
    // The event comes at 0.25 s and next at 0.75 s, so a run of 0.4 s passes it once. Two calls on
    // one component would mean that it was reached both as itself and as its base.
    h.w.RunFor(0.4f);
    EXPECT_EQ(loud.heard.size(), 1u);
    EXPECT_EQ(h.listener->heard.size(), 1u);
}

TEST(Animator, ListsItsClipsWithNamesAndLengths) {
    Hands h;
    std::vector<std::pair<std::string, float>> clips;
    for (const AnimationClip* clip : h.animator->clips()) clips.emplace_back(clip->name(), clip->length());
    // The clips come in the order in which their states were added.
    const std::vector<std::pair<std::string, float>> expected{{"Idle", 1.0f}, {"Aim", 1.0f}, {"Wave", 2.0f}, {"Reload", 0.5f}};
    EXPECT_EQ(clips, expected);
}

TEST(Animator, AnObjectPutAwayStartsAgainFromItsDefaultState) {
    Hands h;
    h.animator->Play("Aim");
    h.w.RunFor(0.2f);
    // Unlike disabling the animator, which keeps its place in the clip, switching off the whole
    // object makes it forget the state it was in.
    h.root->SetActive(false);
    h.root->SetActive(true);
    EXPECT_TRUE(h.animator->GetCurrentStateInfo().IsName("Idle"));
    h.w.Frame();
    // Aim had left the arm at 10, so 0 shows that Idle's pose was written and not just its name
    // reported.
    EXPECT_NEAR(h.armX(), 0.0f, 1e-5f);
}

TEST(Animator, PlayOfThePlayingStateKeepsItsTimeUnlessATimeIsGiven) {
    Hands h;
    h.animator->Play("Wave");
    h.w.RunFor(1.0f);
    h.animator->Play("Wave");
    EXPECT_NEAR(h.animator->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-3f);
    // The second argument is the layer, the third the time as a fraction of the clip. Giving a
    // time moves the playing state there at once, with no frame needed in between.
    h.animator->Play("Wave", 0, 0.0f);
    EXPECT_NEAR(h.animator->GetCurrentStateInfo().normalizedTime, 0.0f, 1e-6f);
}

TEST(Animator, ALaterLayerOverridesOnlyWhatItAnimates) {
    auto c = HandsController();
    c->AddLayer("Upper");
    c->AddState(1, "Raise", Clip(1.0f, true, {Constant("Arm/Hand", AnimatedProperty::LocalPosition, {0, 3, 0})}));
    Hands h(c);
    // Plays on the base layer. Nothing starts Raise by name: it is the first state of layer 1 and
    // runs by itself.
    h.animator->Play("Aim");
    h.w.Frame();
    EXPECT_NEAR(h.armX(), 10.0f, 1e-4f) << "the base layer still moves the arm";
    EXPECT_NEAR(h.hand->localPosition().y, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace rb
