/*
 * Plays sequences on a test world and checks when their parts start, finish, loop, pause and die.
 * A sequence places child tweens and callbacks on one timeline, and the scene's frames drive it.
 * The children write to Dial values, while Mark and Count record the frames or number of callback
 * runs. At sixty frames a second, a timeline time converts directly to an expected frame. Several
 * tests also depend on the target passed to Create, because killing or destroying that target ends
 * the sequence.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace rb {
namespace {

using test::Count;
using test::Counter;
using test::Dial;
using test::TweenValue;

class Sequences : public ::testing::Test {
protected:
    test::TestWorld world;
    Scene& scene = world.scene;
    Dial& a = world.Create("a").AddComponent<Dial>();
    Dial& b = world.Create("b").AddComponent<Dial>();
    Dial& c = world.Create("c").AddComponent<Dial>();
    Dial& d = world.Create("d").AddComponent<Dial>();
    std::map<std::string, int> firedAt;  // event -> frame

    TweenCallback Mark(std::string name) {
        // Names go in before the frame loop runs so the callback itself never allocates.
        auto& slot = firedAt[name];
        // -1 marks an event that has not fired, so a missed callback shows up when the whole map
        // is compared. A second firing overwrites the first, so the map holds the latest frame,
        // not a count.
        slot = -1;
        return [&slot, this] { slot = scene.time().frameCount; };
    }
    Tween Linear(Dial& dial, float duration, const std::string& name) {
        return TweenValue(dial, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Mark(name + " start"))
            .OnComplete(Mark(name + " complete"));
    }
};

TEST_F(Sequences, AppendJoinInsertIntervalAndCallbacksFireAtTheirTimes) {
    // a: 0..1   b (joined): 0..0.5   interval to 1.5   callback "one" at 1.5
    // c (appended): 1.5..2.5   d (inserted): 0.25..0.75   callback "two" at 2.0
    TweenSequence::Create(scene)
        .Append(Linear(a, 1.0f, "a"))
        .Join(Linear(b, 0.5f, "b"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("one"))
        .Append(Linear(c, 1.0f, "c"))
        .Insert(0.25f, Linear(d, 0.5f, "d"))
        .InsertCallback(2.0f, Mark("two"))
        .OnComplete(Mark("sequence complete"));
    world.RunFrames(100);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
    // 100 frames are about 1.667 s, and c starts at 1.5 s, so it has run for 10 frames of its 60.
    EXPECT_NEAR(c.value, 10.0f / 60.0f, 1e-3f);
    world.RunFrames(80);
    // A time t is reached on frame ceil(60 t): that frame's tween phase fires what lies at t.
    const std::map<std::string, int> expected = {
        {"a start", 1},     {"b start", 1},      {"d start", 15},  {"b complete", 30},
        {"d complete", 45}, {"a complete", 60},  {"one", 90},      {"c start", 90},
        {"two", 120},       {"c complete", 150}, {"sequence complete", 150},
    };
    // Events at time 0 are recorded as frame 1, the first frame to run. The interval counts from
    // the end of a at 1.0, not from the earlier end of b, which puts "one" and the start of c at
    // 1.5 s, frame 90.
    EXPECT_EQ(firedAt, expected);
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_EQ(d.value, 1.0f);
}

TEST_F(Sequences, ATweenFollowingAnotherOnTheSameValueStartsWhereTheFirstEnded) {
    TweenSequence::Create(a)
        .Append(TweenValue(a, 5.0f, 0.25f).SetEase(Ease::Linear))
        .Append(TweenValue(a, 7.0f, 0.25f).SetEase(Ease::Linear));
    world.RunFrames(15);
    EXPECT_EQ(a.value, 5.0f);
    world.Frame(0.2f);  // one long frame halfway through the second
    // The long step covers 0.2 of 0.25 s, or 0.8 of the second tween: 5 + 0.8 * 2 = 6.6. Had that
    // tween taken its start when it was built, with a still at 0, the result would be 5.6.
    EXPECT_NEAR(a.value, 6.6f, 1e-3f);
}

TEST_F(Sequences, ARestartLoopRewindsItsTweensAndFiresItsCallbacksAgain) {
    Counter callbacks, steps, completes;
    TweenSequence::Create(scene)
        .Append(TweenValue(a, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Count(callbacks, scene))
        .SetLoops(3)
        .OnStepComplete(Count(steps, scene))
        .OnComplete(Count(completes, scene));
    // One frame past the first 0.5 s loop, so the rewound tween has run 1/60 of a second out of
    // 0.5, which is 1/30.
    world.RunFrames(31);
    EXPECT_NEAR(a.value, 1.0f / 30.0f, 1e-3f) << "back at the start of the second loop";
    EXPECT_EQ(callbacks.count, 1);
    world.RunFrames(60);
    EXPECT_EQ(callbacks.count, 3);
    // The step callback fires at the end of every loop, the last one included, whereas completion
    // fires once, at 3 x 0.5 s, frame 90.
    EXPECT_EQ(steps.count, 3);
    EXPECT_EQ(completes.count, 1);
    EXPECT_EQ(completes.lastFrame, 90);
    EXPECT_EQ(a.value, 1.0f);
}

TEST_F(Sequences, AYoyoLoopPlaysTheTimelineBackWithoutFiringCallbacks) {
    Counter callbacks;
    TweenSequence::Create(scene)
        .Append(TweenValue(a, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(TweenValue(b, 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.75f, Count(callbacks, scene))
        .SetLoops(2, LoopType::Yoyo);
    world.RunFrames(60);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
    // 15 frames into the way back the timeline stands at 0.75 s: b is half undone and a, which
    // ends at 0.5 s, has not been reached yet. This is also the callback's own time, passed here
    // in reverse.
    world.RunFrames(15);
    EXPECT_NEAR(b.value, 0.5f, 1e-3f);
    EXPECT_EQ(a.value, 1.0f);
    // Now at 0.25 s on the timeline, so b is fully undone and a is half way back.
    world.RunFrames(30);
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    world.RunFrames(20);
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(callbacks.count, 1) << "forward only";
}

TEST_F(Sequences, CompleteJumpsToTheEndWithOrWithoutTheCallbacksOnTheWayWhileKillStopsWhereItIs) {
    struct Case {
        const char* name;
        void (*act)(TweenSequence&);
        float aValue, cValue;
        int callbacks, childCompletes, completes, kills;
    };
    // Each action comes 0.25 s into a two second sequence. Both forms of Complete set the final
    // values and fire the sequence's own completion and kill callbacks; the flag decides whether
    // the callbacks and child completions still ahead fire as well. Kill leaves a at 0.25 and c
    // untouched, and reports the kill alone.
    const Case cases[] = {
        {"Complete(true)", [](TweenSequence& s) { s.Complete(true); }, 1.0f, 1.0f, 2, 2, 1, 1},
        {"Complete()", [](TweenSequence& s) { s.Complete(); }, 1.0f, 1.0f, 0, 0, 1, 1},
        {"Kill()", [](TweenSequence& s) { s.Kill(); }, 0.25f, 0.0f, 0, 0, 0, 1},
    };
    for (const Case& k : cases) {
        // The dials are shared by the cases, so values left by the previous one must be cleared
        // before new tweens read their start.
        a.value = c.value = 0.0f;
        Counter callbacks, childCompletes, completes, kills;
        TweenSequence s = TweenSequence::Create(scene)
                              .Append(TweenValue(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Count(childCompletes, scene)))
                              .AppendCallback(Count(callbacks, scene))
                              .Append(TweenValue(c, 1.0f, 1.0f).OnComplete(Count(childCompletes, scene)))
                              .AppendCallback(Count(callbacks, scene))
                              .OnComplete(Count(completes, scene))
                              .OnKill(Count(kills, scene));
        world.RunFrames(15);
        k.act(s);
        EXPECT_FALSE(s.IsActive()) << k.name;
        // Longer than the whole sequence, so anything still running after the action would change
        // the values or counts checked below.
        world.RunFrames(150);
        EXPECT_NEAR(a.value, k.aValue, 1e-4f) << k.name;
        EXPECT_NEAR(c.value, k.cValue, 1e-4f) << k.name;
        EXPECT_EQ(callbacks.count, k.callbacks) << k.name;
        EXPECT_EQ(childCompletes.count, k.childCompletes) << k.name;
        EXPECT_EQ(completes.count, k.completes) << k.name;
        EXPECT_EQ(kills.count, k.kills) << k.name;
    }
    EXPECT_EQ(scene.System<TweenManager>().activeCount(), 0u);
}

TEST_F(Sequences, APausedSequenceHoldsItsPlaceUntilPlayed) {
    Counter callbacks;
    TweenSequence s = TweenSequence::Create(scene)
                          .Append(TweenValue(a, 1.0f, 1.0f).SetEase(Ease::Linear))
                          .AppendCallback(Count(callbacks, scene));
    world.RunFrames(30);
    s.Pause();
    world.RunFrames(60);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    world.RunFrames(30);
    EXPECT_EQ(callbacks.count, 1);
    // 30 frames played, 60 paused and 30 played make 120. Frames keep counting during the pause,
    // but the sequence's own time does not.
    EXPECT_EQ(callbacks.lastFrame, 120);
}

TEST_F(Sequences, PlacedTweensBelongToTheSequence) {
    Tween child = TweenValue(a, 1.0f, 1.0f);
    TweenSequence::Create(scene).Append(child);
    EXPECT_TRUE(child.IsNested());
    child.Kill();  // the sequence drives it: a direct kill does nothing
    // The sequence's target is the scene, and a nested child isn't matched through its own target,
    // so nothing is found to kill.
    EXPECT_EQ(Tween::KillAll(a), 0);
    world.RunFrames(60);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FALSE(child.IsActive()) << "died with its sequence";
}

TEST_F(Sequences, KillAllOfATargetKillsItsSequences) {
    TweenSequence::Create(a).Append(TweenValue(b, 1.0f, 1.0f));
    world.RunFrames(10);
    // The sequence is found through a, the target given to Create, although its child drives b. It
    // counts as one, and the child stops with it.
    EXPECT_EQ(Tween::KillAll(a), 1);
    const float frozen = b.value;
    world.RunFrames(10);
    EXPECT_EQ(b.value, frozen);
}

TEST_F(Sequences, AChildWhoseTargetIsDestroyedFallsSilentWhileTheSequenceGoesOn) {
    GameObject& doomed = world.Create("doomed");
    Dial& gone = doomed.AddComponent<Dial>();
    Counter goneCompletes, completes;
    TweenSequence::Create(scene)
        .Append(TweenValue(gone, 1.0f, 1.0f).OnComplete(Count(goneCompletes, scene)))
        .Join(TweenValue(a, 1.0f, 1.0f))
        .OnComplete(Count(completes, scene));
    world.RunFrames(10);
    // Neither doomed nor gone may be used after this, so the test judges the lost child by its
    // counter alone.
    world.scene.DestroyImmediate(doomed);
    world.RunFrames(60);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(goneCompletes.count, 0);
    EXPECT_EQ(completes.count, 1);
}

TEST_F(Sequences, ASequenceWhoseTargetIsDestroyedDiesSilently) {
    GameObject& doomed = world.Create("doomed");
    Dial& owner = doomed.AddComponent<Dial>();
    Counter completes, kills;
    TweenSequence s = TweenSequence::Create(owner)
                          .Append(TweenValue(a, 1.0f, 1.0f))
                          .OnComplete(Count(completes, scene))
                          .OnKill(Count(kills, scene));
    world.RunFrames(10);
    const float frozen = a.value;
    // Here the destroyed object is the sequence's own target, not a child's. The whole sequence
    // stops, a stays where it was, and even the kill callback stays silent, unlike after an
    // explicit Kill.
    world.scene.DestroyImmediate(doomed);
    world.RunFrames(60);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(a.value, frozen);
    EXPECT_EQ(completes.count + kills.count, 0);
}

TEST_F(Sequences, AnUnscaledSequenceRunsWhileTheGameIsPaused) {
    TweenSequence::Create(scene).Append(TweenValue(a, 1.0f, 0.5f)).AppendInterval(0.25f).SetUpdate(true);
    // With the time scale at 0, scaled time stands still, so a can reach 1 in 30 frames only
    // because SetUpdate(true) made the sequence follow unscaled time.
    scene.time().timeScale = 0.0f;
    world.RunFrames(30);
    EXPECT_EQ(a.value, 1.0f);
}

TEST_F(Sequences, ADelayedChildStartsLaterOnTheTimeline) {
    TweenSequence s = TweenSequence::Create(scene).Append(Linear(a, 0.5f, "a").SetDelay(0.5f)).SetDelay(0.25f);
    // The child's delay is part of the timeline, 0.5 + 0.5, but the sequence's own delay is not.
    // That delay still shifts the events: a starts at 0.25 + 0.5 = 0.75 s, frame 45, and completes
    // at 1.25 s, frame 75.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    world.RunFrames(100);
    EXPECT_EQ(firedAt["a start"], 45);
    EXPECT_EQ(firedAt["a complete"], 75);
}

}  // namespace
}  // namespace rb
