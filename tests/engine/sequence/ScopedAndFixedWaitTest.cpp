// Sequences owned by a scoped handle, and waits counted on fixed time.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TestWorld.h"

namespace rb {
namespace {

class Looper : public Component {
public:
    int turns = 0;
    std::vector<uint64_t> stepsSeen;  // the physics step count at each turn of a fixed loop
    ScopedSequence* selfStop = nullptr;

    Sequence Forever() {
        for (;;) {
            ++turns;
            co_await NextFrame{};
        }
    }
    Sequence StopsItself() {
        ++turns;
        co_await NextFrame{};
        selfStop->Reset();  // a state leaving itself from inside its own loop
        ++turns;            // runs on to the next wait, then ends
        co_await NextFrame{};
        ++turns;
    }
    // "Wait t seconds, then once per physics step": the car states' shape.
    Sequence WaitThenEveryStep(float seconds, int loops) {
        co_await WaitForFixedSeconds{seconds};
        for (int i = 0; i < loops; ++i) {
            stepsSeen.push_back(scene().time().fixedStepCount);
            co_await NextFixedStep{};
        }
    }
};

TEST(ScopedSequence, StopsItsSequenceWhenResetReassignedOrDestroyed) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Looper>();
    auto& other = world.Create("other").AddComponent<Looper>();
    other.StartSequence(other.Forever());  // never touched by host's handles

    ScopedSequence first = host.StartSequence(host.Forever());
    world.RunFrames(2);
    EXPECT_EQ(host.turns, 3);

    first = host.StartSequence(host.Forever());  // reassigned: the old loop ends, the new one runs
    world.RunFrames(2);
    EXPECT_EQ(host.turns, 3 + 1 + 2);
    EXPECT_EQ(world.scene.sequences().RunningCount(), 2);

    first.Reset();
    world.RunFrames(2);
    EXPECT_EQ(host.turns, 6);
    EXPECT_FALSE(first.IsRunning());

    {
        ScopedSequence scoped = host.StartSequence(host.Forever());
        ScopedSequence moved = std::move(scoped);  // ownership moves; the loop goes on
        EXPECT_FALSE(scoped.IsRunning());
        world.Frame();
        EXPECT_EQ(host.turns, 8);
    }  // destroyed with its scope
    world.RunFrames(2);
    EXPECT_EQ(host.turns, 8);
    EXPECT_EQ(world.scene.sequences().RunningCount(), 1) << "the other host's loop goes on";
    EXPECT_EQ(other.turns, 1 + 9);  // one turn per frame, all nine frames
}

TEST(ScopedSequence, ResettingFromInsideItsOwnSequenceEndsItAtItsNextWait) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Looper>();
    ScopedSequence handle;
    host.selfStop = &handle;
    handle = host.StartSequence(host.StopsItself());
    world.RunFrames(3);
    EXPECT_EQ(host.turns, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(world.scene.sequences().RunningCount(), 0);
}

TEST(ScopedSequence, AHandleWhoseSequenceEndedOtherwiseStopsNothingLater) {
    // The task behind an ended sequence is reused by the next one started: a stale handle must not
    // stop that newcomer.
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Looper>();
    ScopedSequence stale = host.StartSequence(host.Forever());
    host.StopAllSequences();
    SequenceHandle fresh = host.StartSequence(host.Forever());
    stale.Reset();
    world.Frame();
    EXPECT_TRUE(fresh.IsRunning());
}

TEST(WaitForFixedSeconds, ResumesOnThePhysicsStepThatCompletesTheTime) {
    struct Case {
        float fixedStep;
        float seconds;
        uint64_t resumeStep;  // counted from the steps already taken when the wait began
    };
    for (auto [fixedStep, seconds, resumeStep] :
         {Case{1.0f / 60.0f, 0.5f, 30}, Case{0.02f, 0.5f, 25}, Case{0.02f, 0.0f, 1}, Case{0.02f, 0.03f, 2}}) {
        test::TestWorld world;
        world.scene.time().fixedDeltaTime = fixedStep;
        auto& host = world.Create("h").AddComponent<Looper>();
        world.RunFrames(3);  // begin mid-run, from the frame phase
        const uint64_t begun = world.scene.time().fixedStepCount;
        host.StartSequence(host.WaitThenEveryStep(seconds, 3));
        world.RunFrames(60);
        ASSERT_EQ(host.stepsSeen.size(), 3u) << "step " << fixedStep << ", wait " << seconds;
        EXPECT_EQ(host.stepsSeen[0] - begun, resumeStep) << "step " << fixedStep << ", wait " << seconds;
        EXPECT_EQ(host.stepsSeen[1], host.stepsSeen[0] + 1) << "then once per physics step";
        EXPECT_EQ(host.stepsSeen[2], host.stepsSeen[0] + 2);
    }
}

TEST(WaitForFixedSeconds, WaitsWhileTheTimeScaleIsZero) {
    test::TestWorld world;
    auto& host = world.Create("h").AddComponent<Looper>();
    host.StartSequence(host.WaitThenEveryStep(0.1f, 1));
    world.scene.time().timeScale = 0.0f;
    world.RunFrames(60);
    EXPECT_TRUE(host.stepsSeen.empty());
    world.scene.time().timeScale = 1.0f;
    world.RunFrames(7);  // 7 frames of 1/60 s = 5 steps of 0.02 s
    EXPECT_EQ(host.stepsSeen.size(), 1u);
}

}  // namespace
}  // namespace rb
