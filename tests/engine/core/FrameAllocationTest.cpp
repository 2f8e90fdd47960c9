// A steady frame allocates nothing: the frame loop's own work (phases with execution orders,
// sequences on frames and seconds, events) and the scene's reshuffles (re-parenting, pooled objects
// going out and coming back) once everything has grown to its size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

struct Spinner final : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

// Runs early and late in every phase, the way input and drawing components do.
struct Early final : Component {
    int ticks = 0;
    int ExecutionOrder() const override { return -100; }
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++ticks; }
};
struct Late final : Component {
    int ticks = 0;
    int ExecutionOrder() const override { return 100; }
    void LateUpdate() override { ++ticks; }
};

// Holds data only: the scene must stop calling it after its first frame.
struct Inert final : Component {};

struct Waiter final : Component {
    int resumes = 0;
    Sequence Frames() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    Sequence Seconds(float s) {
        for (;;) {
            co_await WaitForSeconds{s};
            ++resumes;
        }
    }
    Sequence FixedSteps() {
        for (;;) {
            co_await WaitForFixedSeconds{0.1f};
            ++resumes;
        }
    }
};

struct Broadcaster final : Component {
    Event<int> onTick;
    int received = 0;
    void Handle(int v) { received += v; }
    void Start() override {
        for (int i = 0; i < 4; ++i) onTick.Add(this, &Broadcaster::Handle);
    }
    void Update() override { onTick.Raise(1); }
};

// Each frame moves one object to another parent and sends out one pooled object while taking back
// another: the order of components is rebuilt every frame, with execution orders present.
struct Shuffler final : Component {
    std::vector<GameObject*> pooled;
    Transform* parents[2] = {nullptr, nullptr};
    GameObject* wanderer = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        wanderer->transform().SetParent(parents[frame % 2], false);
        GameObject* out = pooled[static_cast<size_t>(frame) % pooled.size()];
        GameObject* back = pooled[static_cast<size_t>(frame + 3) % pooled.size()];
        out->SetActive(true);
        back->SetActive(false);
    }
};

struct LoopFixture {
    test::TestWorld world;
    Shuffler* shuffler = nullptr;

    LoopFixture() {
        for (int i = 0; i < 500; ++i) world.Create("spinner").AddComponent<Spinner>();
        for (int i = 0; i < 50; ++i) {
            GameObject& go = world.Create("ordered");
            go.AddComponent<Early>();
            go.AddComponent<Late>();
            go.AddComponent<Inert>();
        }
        for (int i = 0; i < 100; ++i) {
            auto& w = world.Create("waiter").AddComponent<Waiter>();
            if (i % 3 == 0) w.StartSequence(w.Frames());
            else if (i % 3 == 1) w.StartSequence(w.Seconds(0.05f + 0.001f * static_cast<float>(i % 50)));
            else w.StartSequence(w.FixedSteps());
        }
        for (int i = 0; i < 20; ++i) world.Create("events").AddComponent<Broadcaster>();
        shuffler = &world.Create("shuffler").AddComponent<Shuffler>();
        shuffler->parents[0] = &world.Create("left").transform();
        shuffler->parents[1] = &world.Create("right").transform();
        shuffler->wanderer = &world.Create("wanderer", shuffler->parents[0]);
        shuffler->wanderer->AddComponent<Late>();
        for (int i = 0; i < 10; ++i) {
            GameObject& go = world.Create("pooled", shuffler->parents[1]);
            go.AddComponent<Spinner>();
            go.AddComponent<Early>();
            shuffler->pooled.push_back(&go);
        }
    }
};

// Frames after warm-up that allocated, as "frame n: k allocations", so a failure says where.
template <class Frame>
std::vector<std::string> AllocatingFrames(int frames, Frame&& frame) {
    std::vector<std::string> found;
    found.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const uint64_t n = test::AllocationsDuring(frame);
        if (n > 0) found.push_back("frame " + std::to_string(i) + ": " + std::to_string(n) + " allocations");
    }
    return found;
}

TEST(FrameAllocations, ASteadyFrameOfTheLoopAllocatesNothing) {
    LoopFixture f;
    f.world.RunFrames(120);  // warm-up: starts run, pools and lists grown
    const auto allocating = AllocatingFrames(120, [&] { f.world.Frame(); });
    EXPECT_TRUE(allocating.empty()) << ::testing::PrintToString(allocating);
}

// Skipping phases a class has no code for must never drop one that has: through a base class, on
// a component added mid-run, or on a sibling of an inert one.
struct CountsUpdates : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
struct InheritsUpdate final : CountsUpdates {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

TEST(FrameAllocations, PhasesSkipOnlyComponentsThatHaveNoCodeForThem) {
    test::TestWorld world;
    GameObject& go = world.Create("o");
    go.AddComponent<Inert>();
    auto& inherited = go.AddComponent<InheritsUpdate>();
    auto& early = go.AddComponent<Early>();
    world.RunFrames(3);
    auto& lateComer = go.AddComponent<InheritsUpdate>();
    world.RunFrames(3);
    EXPECT_EQ(inherited.updates, 6);
    EXPECT_EQ(inherited.lates, 6);
    EXPECT_EQ(lateComer.updates, 3);
    EXPECT_EQ(early.ticks, 6 + static_cast<int>(world.scene.time().fixedStepCount));
}

}  // namespace
}  // namespace rb
