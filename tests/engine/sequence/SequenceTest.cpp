/*
 * Checks when sequences run, how they nest and what ends them. Host offers small coroutines that
 * leave their progress in a log, a frame number or a counter. A test starts one, steps the world
 * by frames or seconds, and compares that record with the handle StartSequence returned. Starting
 * runs the body at once up to its first wait, and later parts run while the world is stepped.
 * Delayed calls made with Invoke are tested beside them because they follow other rules: stopping
 * sequences or deactivating the object leaves them pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace rb {
namespace {

class Host : public Component {
public:
    std::vector<std::string> log;
    // Stays -1 until WaitQuarter gets past its wait, so the tests can tell "not yet" from a real
    // frame number.
    int resumedAtFrame = -1;

    Sequence WaitQuarter() {
        log.push_back("begin");
        co_await WaitForSeconds{0.25f};
        resumedAtFrame = Time::FrameCount();
        log.push_back("end");
    }
    // The name is taken by value because the coroutine reads it again after its wait, when a
    // caller's temporary would be gone.
    Sequence Inner(std::string name) {
        log.push_back(name + ".1");
        co_await NextFrame{};
        log.push_back(name + ".2");
    }
    Sequence Outer() {
        log.push_back("outer.1");
        // Awaiting a sequence runs it as part of this one: its first part runs without waiting for
        // a frame, and this body goes on in the same frame in which the inner one ends.
        co_await Inner("a");
        log.push_back("outer.2");
        co_await Inner("b");
        log.push_back("outer.3");
    }
    // Logs one tick when started and one per frame after that, so the log's size tells how many
    // frames it has lived through. It ends only when stopped from outside.
    Sequence Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    // The coroutine keeps a reference, not a copy, so the caller's flag must outlive the sequence.
    // The same holds for the counter in CountSteps.
    Sequence UntilFlag(bool& flag) {
        co_await WaitUntil{[&flag] { return flag; }};
        log.push_back("flag");
    }
    Sequence CountSteps(int& steps) {
        for (;;) {
            // The wait comes before the count, so starting the sequence adds nothing; the first
            // physics step makes it 1.
            co_await NextFixedStep{};
            ++steps;
        }
    }
};

TEST(Sequence, WaitForAQuarterSecondResumesFifteenFramesLaterAtSixtyFps) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Host>();
    world.Frame();
    const int startFrame = Time::FrameCount();
    host.StartSequence(host.WaitQuarter());
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    // 0.25 s at 60 frames per second is 15 frames, so after 14 the sequence must still be waiting.
    world.RunFrames(14);
    EXPECT_EQ(host.resumedAtFrame, -1);
    world.Frame();
    EXPECT_EQ(host.resumedAtFrame, startFrame + 15);
}

TEST(Sequence, ScaledWaitsHoldWhileTheGameIsPaused) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Host>();
    host.StartSequence(host.WaitQuarter());
    world.scene.time().timeScale = 0.0f;
    world.RunFrames(60);
    EXPECT_EQ(host.resumedAtFrame, -1);
    world.scene.time().timeScale = 1.0f;
    // The 60 paused frames counted for nothing, so the wait still needs its full 15 frames.
    world.RunFrames(15);
    EXPECT_NE(host.resumedAtFrame, -1);
}

TEST(Sequence, NestedSequencesRunToTheirEndInOrder) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Host>();
    auto handle = host.StartSequence(host.Outer());
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer.1", "a.1"}));
    world.Frame();
    // A single frame finishes the first inner sequence, resumes the outer one and starts the
    // second, which stops at its own wait.
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer.1", "a.1", "a.2", "outer.2", "b.1"}));
    EXPECT_TRUE(handle);
    world.Frame();
    EXPECT_EQ(host.log.back(), "outer.3");
    EXPECT_FALSE(handle) << "the handle reads false once the sequence has ended";
}

TEST(Sequence, DeactivationEndsSequencesButDisablingDoesNot) {
    test::TestWorld world;
    GameObject& go = world.Create("h");
    auto& host = go.AddComponent<Host>();
    auto handle = host.StartSequence(host.Forever());
    host.SetEnabled(false);
    world.RunFrames(2);
    // One tick from the start and two from the frames; a disabled host would have left it at 1 if
    // disabling ended sequences.
    EXPECT_EQ(host.log.size(), 3u) << "a disabled host keeps its sequences running";
    EXPECT_TRUE(handle);
    go.SetActive(false);
    // The handle reads false straight after deactivation, before another frame has run.
    EXPECT_FALSE(handle);
    go.SetActive(true);
    world.RunFrames(2);
    EXPECT_EQ(host.log.size(), 3u) << "reactivation does not bring it back";
}

TEST(Sequence, DestroyingTheHostEndsItsSequences) {
    test::TestWorld world;
    GameObject& go = world.Create("h");
    auto& host = go.AddComponent<Host>();
    auto handle = host.StartSequence(host.Forever());
    world.scene.DestroyImmediate(go);
    EXPECT_FALSE(handle);
    world.RunFrames(3);  // nothing left to resume; ASan would catch a dangling frame
}

TEST(Sequence, StopOneStopAllAndInvokeSurvivesStopAll) {
    test::TestWorld world;
    GameObject& go = world.Create("h");
    auto& host = go.AddComponent<Host>();
    auto a = host.StartSequence(host.Forever());
    auto b = host.StartSequence(host.Forever());
    int invoked = 0;
    // Due at 0.1 s, well inside the 0.2 s run below, so the call has to outlast both
    // StopAllSequences and the deactivation to be counted.
    host.Invoke(0.1f, [&invoked] { ++invoked; });
    host.StopSequence(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    host.StopAllSequences();
    EXPECT_FALSE(b);
    go.SetActive(false);  // deactivation does not end a delayed call either
    world.RunFor(0.2f);
    EXPECT_EQ(invoked, 1);
}

// Several sequences on one host, with others elsewhere around them: every way of ending a
// host's sequences ends all of them and no other.
TEST(Sequence, EndingAHostsSequencesEndsEveryOneOfThemAndNoOther) {
    enum class Ending { StopAll, Deactivate, Destroy };
    for (Ending ending : {Ending::StopAll, Ending::Deactivate, Ending::Destroy}) {
        SCOPED_TRACE(static_cast<int>(ending));
        test::TestWorld world;
        // The other hosts start their sequences before and after this one's, so ending too many
        // would show on either side. Three sequences on the host show whether ending one makes the
        // next be skipped.
        auto& before = world.Create("before").AddComponent<Host>();
        GameObject& go = world.Create("h");
        auto& host = go.AddComponent<Host>();
        auto& after = world.Create("after").AddComponent<Host>();
        auto first = before.StartSequence(before.Forever());
        std::vector<SequenceHandle> mine;
        for (int i = 0; i < 3; ++i) mine.push_back(host.StartSequence(host.Forever()));
        auto last = after.StartSequence(after.Forever());
        switch (ending) {
            case Ending::StopAll: host.StopAllSequences(); break;
            case Ending::Deactivate: go.SetActive(false); break;
            case Ending::Destroy: world.scene.Destroy(go); break;
        }
        world.RunFrames(3);  // a survivor of a destroyed host would resume into freed memory
        for (const SequenceHandle& h : mine) EXPECT_FALSE(h);
        EXPECT_TRUE(first);
        EXPECT_TRUE(last);
    }
}

// Destroys its object, then asks for a delayed call on itself, in the same update.
class LastWish : public Component {
public:
    // Belongs to the test and must be set before the first Update, which leads to the call that
    // would write through it.
    int* invoked = nullptr;
    void Update() override {
        scene().DestroyImmediate(gameObject());
        // Update is still running although its component has been destroyed. The lambda holds
        // this, so Invoke has to turn the request down rather than keep it.
        Invoke(0.05f, [this] { ++*invoked; });
    }
};

// A delayed call asked for by a component already destroyed never runs (it would run on freed
// memory).
TEST(Sequence, AComponentDestroyedFirstCannotScheduleADelayedCall) {
    test::TestWorld world;
    int invoked = 0;
    world.Create("h").AddComponent<LastWish>().invoked = &invoked;
    world.RunFor(0.2f);
    EXPECT_EQ(invoked, 0);
}

TEST(Sequence, InvokeEndsOnlyWithItsHost) {
    test::TestWorld world;
    GameObject& go = world.Create("h");
    auto& host = go.AddComponent<Host>();
    int invoked = 0;
    host.Invoke(0.1f, [&invoked] { ++invoked; });
    // Destroys the component alone, not its object, and does so before the call falls due at 0.1
    // s.
    world.scene.Destroy(host);
    world.RunFor(0.3f);
    EXPECT_EQ(invoked, 0);
}

TEST(Sequence, WaitUntilChecksOncePerFrameAndDoesNotWaitWhenAlreadyTrue) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Host>();
    bool flag = false;
    host.StartSequence(host.UntilFlag(flag));
    world.RunFrames(3);
    EXPECT_TRUE(host.log.empty());
    flag = true;
    world.Frame();
    EXPECT_EQ(host.log, (std::vector<std::string>{"flag"}));
    host.StartSequence(host.UntilFlag(flag));
    // The second entry is there without another frame: a condition that already holds lets the
    // sequence straight through.
    EXPECT_EQ(host.log.size(), 2u);
}

TEST(Sequence, NextFixedStepResumesOncePerPhysicsStep) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Host>();
    int steps = 0;
    host.StartSequence(host.CountSteps(steps));
    world.RunFrames(50);  // 50 frames of 1/60 s = 41 steps of 0.02 s
    // The sequence was started before the first frame, so its count must match the scene's own
    // from the very first step.
    EXPECT_EQ(steps, static_cast<int>(world.scene.time().fixedStepCount));
    EXPECT_EQ(steps, 41);
}

TEST(Sequence, CannotStartOnAnInactiveObject) {
    test::TestWorld world;
    GameObject& go = world.Create("h");
    auto& host = go.AddComponent<Host>();
    go.SetActive(false);
    auto handle = host.StartSequence(host.Forever());
    EXPECT_FALSE(handle);
    // Calling Forever() only makes the sequence. Its body has not begun, or the log would hold a
    // first tick.
    EXPECT_TRUE(host.log.empty());
}

}  // namespace
}  // namespace rb
