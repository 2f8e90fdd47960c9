/*
 * Exercises the tween engine frame by frame in a simulated world, where sixty frames make one
 * second, so durations turn into exact frame numbers. A test builds a tween through a getter and
 * setter pair on a component, chains options onto it, runs a counted number of frames, and
 * compares the animated value and the callback counts. Callbacks capture local counters by
 * reference, so those locals have to outlive the frames that can fire them. The later tests turn
 * from values to lifetime: killing, pausing, destroyed targets, callbacks that act on their own
 * tween, and pooled slots.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace rb {
namespace {

using test::Count;
using test::Counter;
using test::Dial;
using test::TweenValue;

// Members initialise in declaration order: world has to stay first, because dial and scene are
// references obtained from it.
class Tweens : public ::testing::Test {
protected:
    test::TestWorld world;
    Dial& dial = world.Create("dial").AddComponent<Dial>();
    Scene& scene = world.scene;
    // Callbacks run inside a frame, so this gives them the number of the frame that fired them.
    int Frame() const { return scene.time().frameCount; }
};

TEST_F(Tweens, AFloatEasesOutQuadToItsEndAndCompletesOnTheFrameItsDurationIsReached) {
    Counter completed;
    Tween t = TweenValue(dial, 10.0f, 1.0f).OnComplete(Count(completed, scene));
    world.RunFrames(30);
    // Out-quad is 1 - (1 - t)^2. At t = 0.5 that is 0.75, hence 7.5 on the way to 10.
    EXPECT_NEAR(dial.value, 7.5f, 1e-3f) << "out-quad is 3/4 of the way at half time";
    world.RunFrames(29);
    // Frame 59 gives 1 - (1/60)^2, about 0.9997, so the value is near 9.997: close, but still
    // short of the end.
    EXPECT_LT(dial.value, 10.0f);
    EXPECT_TRUE(t.IsActive());
    world.Frame();
    EXPECT_EQ(dial.value, 10.0f);
    EXPECT_EQ(completed.count, 1);
    EXPECT_EQ(completed.lastFrame, 60);
    EXPECT_FALSE(t.IsActive()) << "a completed tween dies";
    // Extra frames after the end would expose a second completion.
    world.RunFrames(10);
    EXPECT_EQ(completed.count, 1);
}

TEST_F(Tweens, EveryValueKindTravelsLinearlyToItsExactEnd) {
    const Quaternion turned = math::Euler(0, 90, 0);
    // These tweens use Tween::To directly, since TweenValue handles only the float member. Each
    // one has its own getter and setter, and all four share one target without disturbing each
    // other.
    Tween::To(dial, [this] { return dial.vec2; }, [this](Vector2 v) { dial.vec2 = v; }, Vector2(2, 4), 1.0f)
        .SetEase(Ease::Linear);
    Tween::To(dial, [this] { return dial.vec3; }, [this](Vector3 v) { dial.vec3 = v; }, Vector3(2, 4, 6), 1.0f)
        .SetEase(Ease::Linear);
    Tween::To(dial, [this] { return dial.rotation; }, [this](Quaternion q) { dial.rotation = q; }, turned, 1.0f)
        .SetEase(Ease::Linear);
    Tween::To(dial, [this] { return dial.color; }, [this](Color c) { dial.color = c; }, Color(1, 0.5f, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    world.RunFrames(30);
    EXPECT_NEAR(dial.vec2.x, 1.0f, 1e-4f);
    EXPECT_NEAR(dial.vec2.y, 2.0f, 1e-4f);
    EXPECT_NEAR(dial.vec3.z, 3.0f, 1e-4f);
    EXPECT_NEAR(math::Angle(dial.rotation, math::Euler(0, 45, 0)), 0.0f, 0.05f) << "slerp half way";
    EXPECT_NEAR(dial.color.g, 0.25f, 1e-4f);
    EXPECT_NEAR(dial.color.a, 0.5f, 1e-4f);
    world.RunFrames(30);
    // The ends are compared exactly: the last write has to be the end value itself, not an
    // interpolation that comes within rounding of it.
    EXPECT_EQ(dial.vec2, Vector2(2, 4));
    EXPECT_EQ(dial.vec3, Vector3(2, 4, 6));
    EXPECT_EQ(dial.rotation, turned);
    EXPECT_EQ(dial.color, Color(1, 0.5f, 0, 0));
}

TEST_F(Tweens, ADelayHoldsTheTweenAndItReadsItsStartValueWhenTheDelayIsOver) {
    Counter started;
    TweenValue(dial, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Count(started, scene));
    world.RunFrames(10);
    // Writing the member directly bypasses the counting setter, so writes still shows only what
    // the tween did.
    dial.value = 4.0f;  // changed during the delay: the tween must start from here
    world.RunFrames(19);
    // Frame 29 is the last one inside the half-second delay. Neither the setter nor OnStart may
    // have run by then.
    EXPECT_EQ(dial.writes, 0);
    EXPECT_EQ(started.count, 0);
    world.Frame();
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(started.lastFrame, 30);
    world.RunFrames(15);
    // Fifteen frames are half of the 0.5 s duration: 4 + (10 - 4) * 0.5 = 7. A start value read at
    // creation would give 5 instead.
    EXPECT_NEAR(dial.value, 7.0f, 1e-3f);
    world.RunFrames(15);
    EXPECT_EQ(dial.value, 10.0f);
}

TEST_F(Tweens, LoopsRestartOrYoyoOverSeveralCycles) {
    struct Sample {
        int frame;
        float value;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
        // Frames, counted from the tween's creation, on which OnStepComplete has to fire. The
        // final loop's end is among them.
        std::vector<int> stepFrames;
        // An even number of yoyo loops finishes back at the start, so two loops end at 0 while
        // three end at 1.
        float last;
    };
    // 0 -> 1 over half a second (30 frames), linear.
    const Case cases[] = {
        {"restart x3", 3, LoopType::Restart, {{15, 0.5f}, {29, 0.9667f}, {31, 0.0333f}, {45, 0.5f}, {75, 0.5f}},
         {30, 60, 90}, 1.0f},
        {"yoyo x3", 3, LoopType::Yoyo, {{15, 0.5f}, {30, 1.0f}, {45, 0.5f}, {60, 0.0f}, {75, 0.5f}}, {30, 60, 90},
         1.0f},
        {"yoyo x2", 2, LoopType::Yoyo, {{15, 0.5f}, {45, 0.5f}, {55, 0.1667f}}, {30, 60}, 0.0f},
    };
    for (const Case& c : cases) {
        dial.value = 0.0f;
        std::vector<int> stepFrames;
        Counter completed;
        // The world is shared by all cases and its frame count keeps rising, so frames are
        // measured from here.
        const int begin = Frame();
        TweenValue(dial, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { stepFrames.push_back(Frame() - begin); })
            .OnComplete(Count(completed, scene));
        for (const Sample& s : c.samples) {
            while (Frame() - begin < s.frame) world.Frame();
            EXPECT_NEAR(dial.value, s.value, 1e-3f) << c.name << " at frame " << s.frame;
        }
        // Runs to five frames past the expected end. For three loops sampled last at frame 75 that
        // is 90 - 75 + 5 = 20 frames. The tween has to be finished before this iteration's locals,
        // which its callbacks refer to, go out of scope.
        world.RunFrames(c.loops * 30 - (Frame() - begin) + 5);
        EXPECT_EQ(stepFrames, c.stepFrames) << c.name;
        EXPECT_EQ(completed.count, 1) << c.name;
        EXPECT_EQ(completed.lastFrame - begin, c.loops * 30) << c.name;
        EXPECT_EQ(dial.value, c.last) << c.name << " ends exactly";
    }
}

TEST_F(Tweens, EndlessLoopsNeverCompleteAndIgnoreComplete) {
    Counter completed, killed, steps;
    Tween t = TweenValue(dial, 1.0f, 0.25f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete(Count(steps, scene))
                  .OnComplete(Count(completed, scene))
                  .OnKill(Count(killed, scene));
    // Ten seconds of quarter-second loops make 40 step callbacks.
    world.RunFor(10.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(steps.count, 40);
    EXPECT_LT(t.Duration(), 0.0f) << "endless";
    // There is no last loop to jump to, so even the variant that fires step callbacks leaves the
    // tween running.
    t.Complete(true);
    world.Frame();
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed.count, 0);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    // OnKill fires within the Kill call, without waiting for a frame.
    EXPECT_EQ(killed.count, 1);
    EXPECT_EQ(completed.count, 0);
}

TEST_F(Tweens, AnUnscaledTweenRunsWhileTheTimeScaleIsZeroAndAScaledOneWaits) {
    Dial& other = world.Create("other").AddComponent<Dial>();
    Counter scaledStarted;
    TweenValue(dial, 10.0f, 1.0f).OnStart(Count(scaledStarted, scene));
    // The true argument selects unscaled time, so this tween advances even at time scale 0.
    TweenValue(other, 10.0f, 1.0f).SetUpdate(true);
    scene.time().timeScale = 0.0f;
    world.RunFrames(60);
    EXPECT_EQ(other.value, 10.0f) << "unscaled time went on";
    EXPECT_EQ(dial.writes, 0) << "scaled time stood still";
    // A stopped clock holds back the start as well, so OnStart cannot fire before scaled time
    // moves.
    EXPECT_EQ(scaledStarted.count, 0);
    scene.time().timeScale = 1.0f;
    world.RunFrames(60);
    EXPECT_EQ(dial.value, 10.0f);
}

TEST_F(Tweens, TimeScaleSpeedsUpScaledTweens) {
    scene.time().timeScale = 2.0f;
    TweenValue(dial, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Fifteen frames are 0.25 s of real time, doubled to 0.5 s of scaled time: half of the
    // one-second tween.
    world.RunFrames(15);
    EXPECT_NEAR(dial.value, 0.5f, 1e-3f);
}

TEST_F(Tweens, CompleteJumpsToTheEndFiringOnCompleteWhileKillStopsWhereItIs) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(Tween&);
        float value;  // after 15 frames of 0 -> 1 (3 restart loops of 0.5 s) and the act
        int stepCompletes, completes, kills;
    };
    // Complete() skips the step callbacks of the loops it jumps over, while Complete(true) fires
    // one for each of the three. OnKill fires once in every row, so it marks the end of a tween
    // however that end came about.
    const Case cases[] = {
        {"Complete()", [](Tween& t) { t.Complete(); }, 1.0f, 0, 1, 1},
        {"Complete(true)", [](Tween& t) { t.Complete(true); }, 1.0f, 3, 1, 1},
        {"Kill()", [](Tween& t) { t.Kill(); }, 0.5f, 0, 0, 1},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 1.0f, 0, 1, 1},
    };
    for (const Case& c : cases) {
        dial.value = 0.0f;
        Counter steps, completes, kills;
        Tween t = TweenValue(dial, 1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(3)
                      .OnStepComplete(Count(steps, scene))
                      .OnComplete(Count(completes, scene))
                      .OnKill(Count(kills, scene));
        world.RunFrames(15);
        c.act(t);
        EXPECT_FALSE(t.IsActive()) << c.name;
        // Loop ends would fall within these frames, so a tween that was still running would change
        // the value or the step count.
        world.RunFrames(60);
        EXPECT_NEAR(dial.value, c.value, 1e-4f) << c.name;
        EXPECT_EQ(steps.count, c.stepCompletes) << c.name;
        EXPECT_EQ(completes.count, c.completes) << c.name;
        EXPECT_EQ(kills.count, c.kills) << c.name;
    }
}

TEST_F(Tweens, CompletingFromItsOwnCallbackFinishesTheTween) {
    Counter completes;
    // The handle is declared first so that the callback can capture it. It is assigned before any
    // frame runs, so it is valid when the callback uses it.
    Tween t;
    t = TweenValue(dial, 1.0f, 0.25f).SetLoops(4).OnStepComplete([&t] { t.Complete(); }).OnComplete(Count(completes, scene));
    // The first loop ends on frame 15, and Complete is called from inside that update. The
    // remaining three loops are skipped and OnComplete still fires just once.
    world.RunFrames(15);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(dial.value, 1.0f);
    EXPECT_EQ(completes.count, 1);
}

TEST_F(Tweens, KillAllStopsEveryTweenOfATargetAndNoOther) {
    Dial& other = world.Create("other").AddComponent<Dial>();
    TweenValue(dial, 10.0f, 1.0f);
    Tween::To(dial, [this] { return dial.vec3; }, [this](Vector3 v) { dial.vec3 = v; }, Vector3(1.0f), 1.0f);
    TweenValue(other, 10.0f, 1.0f);
    world.RunFrames(10);
    EXPECT_TRUE(Tween::IsTweening(dial));
    // KillAll returns how many tweens it stopped: the float and the vector one here, and 0 when it
    // is called again below.
    EXPECT_EQ(Tween::KillAll(dial), 2);
    const float frozen = dial.value;
    const Vector3 frozenVec = dial.vec3;
    world.RunFrames(10);
    EXPECT_EQ(dial.value, frozen);
    EXPECT_EQ(dial.vec3, frozenVec);
    EXPECT_FALSE(Tween::IsTweening(dial));
    EXPECT_TRUE(Tween::IsTweening(other));
    EXPECT_EQ(Tween::KillAll(dial), 0);
    // With true, the tween jumps to its end before it dies, and the value is there without another
    // frame.
    EXPECT_EQ(Tween::KillAll(other, true), 1);
    EXPECT_EQ(other.value, 10.0f) << "killed with complete: at the end";
}

TEST_F(Tweens, AnEndlessTweenKilledWithCompletionFromItsOwnCallbackDies) {
    Counter completed;
    Tween t;
    int steps = 0;
    t = TweenValue(dial, 1.0f, 0.25f).SetLoops(-1).OnComplete(Count(completed, scene)).OnStepComplete([&] {
        ++steps;
        t.Kill(true);
    });
    // One second has room for four loops, so a tween that survived its own Kill would count more
    // than one step.
    world.RunFor(1.0f);
    EXPECT_EQ(steps, 1) << "it never loops again";
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed.count, 0) << "an endless tween has no end to complete";
}

TEST_F(Tweens, APausedTweenStillDiesWithItsTarget) {
    GameObject& doomed = world.Create("doomed");
    Dial& gauge = doomed.AddComponent<Dial>();
    Tween t = TweenValue(gauge, 1.0f, 1.0f);
    world.RunFrames(5);
    // A paused tween does not advance, so its end cannot free the slot. The manager has to notice
    // the lost target of paused tweens too.
    EXPECT_EQ(Tween::PauseAll(gauge), 1);
    world.scene.Destroy(doomed);
    world.RunFrames(3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(scene.System<TweenManager>().activeCount(), 0u) << "its slot goes back to the pool";
}

TEST_F(Tweens, PauseAllAndPlayAllHoldAndResumeATargetsTweens) {
    TweenValue(dial, 1.0f, 1.0f).SetEase(Ease::Linear);
    world.RunFrames(15);
    EXPECT_EQ(Tween::PauseAll(dial), 1);
    world.RunFrames(30);
    // The tween stands at 15/60 = 0.25 through all 30 paused frames. After PlayAll it continues
    // from there, so 15 more frames bring 0.5.
    EXPECT_NEAR(dial.value, 0.25f, 1e-3f);
    EXPECT_EQ(Tween::PlayAll(dial), 1);
    world.RunFrames(15);
    EXPECT_NEAR(dial.value, 0.5f, 1e-3f);
}

TEST_F(Tweens, ATweenOfADestroyedTargetDiesSilently) {
    GameObject& doomed = world.Create("doomed");
    Dial& gauge = doomed.AddComponent<Dial>();
    Counter updates, completes, kills;
    Tween t = TweenValue(gauge, 1.0f, 1.0f)
                  .OnUpdate(Count(updates, scene))
                  .OnComplete(Count(completes, scene))
                  .OnKill(Count(kills, scene));
    // The transform's own setter would touch freed memory if it ran after the destruction.
    Transform& moved = doomed.transform();
    Tween::To(moved, [&moved] { return moved.position(); }, [&moved](Vector3 p) { moved.SetPosition(p); },
              Vector3(5.0f), 1.0f);
    world.RunFrames(10);
    const int updatesBefore = updates.count;
    world.scene.Destroy(doomed);
    world.Frame();  // destroyed at the end of this frame, after the tweens moved once more
    world.RunFrames(80);
    EXPECT_EQ(updates.count, updatesBefore + 1);
    EXPECT_EQ(completes.count, 0);
    // Losing the target is not a kill: OnKill stays silent too, unlike after Kill or completion.
    EXPECT_EQ(kills.count, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(scene.System<TweenManager>().activeCount(), 0u);
}

TEST_F(Tweens, ATargetDestroyedByTheTweensOwnCallbackIsNotWrittenAgain) {
    GameObject& doomed = world.Create("doomed");
    Transform& moved = doomed.transform();
    bool destroyed = false;
    int writesAfter = 0;
    Counter steps;
    Tween::To(moved, [&moved] { return moved.position(); },
              [&](Vector3 p) {
                  // The flag also keeps the setter away from the Transform once it is gone, so a
                  // stray write is counted instead of touching a dead object.
                  if (destroyed) ++writesAfter;  // the next loop's first write, were it made
                  else moved.SetPosition(p);
              },
              Vector3(5.0f), 0.25f)
        .SetLoops(3)
        .OnStepComplete([&] {
            ++steps.count;
            // DestroyImmediate takes effect inside the tween's own update. The target therefore
            // has to be checked again after the callback, before the next loop writes anything.
            world.scene.DestroyImmediate(doomed);
            destroyed = true;
        });
    // Three loops of 15 frames would end on frame 45, so 60 frames cover each write a surviving
    // tween could make.
    world.RunFrames(60);
    EXPECT_EQ(steps.count, 1);
    EXPECT_EQ(writesAfter, 0);
    EXPECT_EQ(scene.System<TweenManager>().activeCount(), 0u);
}

TEST_F(Tweens, RelativeEndsAreOffsetsFromTheStart) {
    dial.value = 3.0f;
    // The 2 is added to the start value of 3, so the tween ends on 5.
    TweenValue(dial, 2.0f, 0.5f).SetRelative();
    world.RunFrames(30);
    EXPECT_EQ(dial.value, 5.0f);
}

TEST_F(Tweens, FromJumpsToTheGivenValueAndPlaysBackToTheCurrentOne) {
    dial.value = 1.0f;
    // From swaps the ends: the 0 passed as the end becomes the start, and the current value 1
    // becomes the goal.
    TweenValue(dial, 0.0f, 0.5f).From().SetEase(Ease::Linear);
    EXPECT_EQ(dial.value, 0.0f) << "at once, before any frame";
    world.RunFrames(15);
    EXPECT_NEAR(dial.value, 0.5f, 1e-3f);
    world.RunFrames(15);
    EXPECT_EQ(dial.value, 1.0f);
}

TEST_F(Tweens, ACompletionCallbackCanStartTheNextTween) {
    TweenValue(dial, 1.0f, 0.5f).OnComplete([this] { TweenValue(dial, 3.0f, 0.5f).SetEase(Ease::Linear); });
    world.RunFrames(30);
    // The new tween exists by now but has not advanced. Its first step comes on the next frame, so
    // frame 45 is exactly half way from 1 to 3.
    EXPECT_EQ(dial.value, 1.0f);
    world.RunFrames(15);
    EXPECT_NEAR(dial.value, 2.0f, 1e-3f);
    world.RunFrames(15);
    EXPECT_EQ(dial.value, 3.0f);
}

TEST_F(Tweens, ZeroDurationTweensLandOnTheirEndOnTheNextFrame) {
    Counter completes;
    // A zero-length loop can never use up the frame's time, so looping it endlessly would not
    // terminate. It is finished after one pass instead.
    TweenValue(dial, 4.0f, 0.0f).SetLoops(-1).OnComplete(Count(completes, scene));
    world.Frame();
    EXPECT_EQ(dial.value, 4.0f);
    EXPECT_EQ(completes.count, 1) << "an endless zero-length loop still ends";
}

TEST_F(Tweens, PooledTweensAreReusedAndStaleHandlesReachNothing) {
    TweenManager& manager = scene.System<TweenManager>();
    Tween first = TweenValue(dial, 1.0f, 0.1f);
    world.RunFrames(10);
    EXPECT_FALSE(first.IsActive());
    const size_t pool = manager.poolSize();
    for (int i = 0; i < 50; ++i) {
        TweenValue(dial, static_cast<float>(i), 0.05f);
        // Each tween lasts three frames, so it is dead and its slot is free before the next one is
        // created.
        world.RunFrames(4);
    }
    EXPECT_EQ(manager.poolSize(), pool) << "one slot, reused";
    Tween reuser = TweenValue(dial, 9.0f, 1.0f);
    // The slot is in use again, so a handle has to know which use of the slot it belongs to.
    // Otherwise this call would kill the newer tween.
    first.Kill();  // a stale handle to the same slot
    EXPECT_TRUE(reuser.IsActive());
    world.RunFrames(60);
    EXPECT_EQ(dial.value, 9.0f);
}

TEST_F(Tweens, HandlesReportTheirPlace) {
    Tween t = TweenValue(dial, 1.0f, 0.5f).SetLoops(2);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    // With false, Duration and Elapsed refer to a single loop, otherwise to all loops together. At
    // frame 45 that is 0.75 s in all and 0.25 s into the second loop.
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    world.RunFrames(45);
    EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(false), 0.25f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_TRUE(t.IsPlaying());
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A default-constructed handle refers to no tween and may still be asked.
    EXPECT_FALSE(Tween().IsActive());
}

}  // namespace
}  // namespace rb
