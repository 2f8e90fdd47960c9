/*
 * Pins down which life-cycle callbacks a component gets and in what order, from waking to being
 * destroyed. Recorder components append each call to one global list; a test sets up objects,
 * drops the calls made so far with Take, acts or runs a frame, and compares the new calls with an
 * exact list. Tests about time use small counting components instead. Many tests set the time
 * scale to zero, which keeps fixed steps out of the lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Shared by all recorders, so one list shows the order of calls across objects. SetUp empties it
// before each test.
std::vector<std::string> gCalls;

// Writes "<label>.<Callback>" for every life-cycle call it gets.
class Recorder : public Component {
public:
    // The default shows up in the list when a component wakes before its label is set.
    std::string _label = "r";
    Ref<GameObject> _other;
    Ref<Recorder> _peer;
    std::vector<Ref<Transform>> _points;
    // Optional actions run from Update, set by tests.
    InplaceFunction<void(Recorder&)> onUpdate;

    void Fields(FieldVisitor& v) override {
        v("_label", _label);
        v("_other", _other);
        v("_peer", _peer);
        v("_points", _points);
    }

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override {
        // Logged before the action runs, so whatever the action causes appears after this "Update"
        // in the list.
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // The label is read at the time of the call, so a later change of label leaves earlier entries
    // as they were.
    void Log(const char* what) { gCalls.push_back(_label + "." + what); }
};
const ComponentRegistration<Recorder> kRecorder{"LifeCycleTest.Recorder"};

class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    // On an active object the component wakes inside AddComponent, so its Awake and OnEnable are
    // logged as "r" and not under the given label. Tests therefore call Take after building such
    // objects. On a template or an inactive object, waking comes later and uses the label.
    static Recorder& Add(GameObject& go, const std::string& label) {
        auto& r = go.AddComponent<Recorder>();
        r._label = label;
        return r;
    }
    // The calls since the last Take, then forgets them.
    static std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
    test::TestWorld world;
};

using Calls = std::vector<std::string>;

TEST_F(LifeCycle, AddingToAnActiveObjectAwakesAtOnceAndStartsBeforeTheFirstUpdate) {
    GameObject& go = world.Create("a");
    auto& r = go.AddComponent<Recorder>();
    // Awake ran with the default label before the test could set it.
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
    r._label = "a";
    world.scene.time().timeScale = 0.0f;  // no fixed steps: only the update phases
    world.Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

// Each component gets Awake and OnEnable as a pair before the next one wakes. All components of an
// object come before its children, and a child's own subtree comes before the next child. That is
// why root2, although added last, wakes second, and driver wakes before wheel.
TEST_F(LifeCycle, InstantiateWakesTheWholeTreeDepthFirstBeforeReturning) {
    GameObject& tpl = world.scene.CreateTemplate("car");
    Add(tpl, "root");
    GameObject& child = world.scene.CreateGameObject("seat", &tpl.transform());
    Add(child, "seat");
    GameObject& grandChild = world.scene.CreateGameObject("driver", &child.transform());
    Add(grandChild, "driver");
    GameObject& child2 = world.scene.CreateGameObject("wheel", &tpl.transform());
    Add(child2, "wheel");
    Add(tpl, "root2");
    EXPECT_TRUE(Take().empty()) << "a dormant template never wakes";

    world.scene.Instantiate(tpl);
    EXPECT_EQ(Take(), (Calls{"root.Awake", "root.OnEnable", "root2.Awake", "root2.OnEnable", "seat.Awake",
                             "seat.OnEnable", "driver.Awake", "driver.OnEnable", "wheel.Awake", "wheel.OnEnable"}));
    world.scene.time().timeScale = 0.0f;
    world.Frame();
    const Calls calls = Take();
    // Only the first five calls are compared: they show that every Start of the tree runs before
    // the first Update, in the order of waking.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ((Calls(calls.begin(), calls.begin() + 5)),
              (Calls{"root.Start", "root2.Start", "seat.Start", "driver.Start", "wheel.Start"}));
}

TEST_F(LifeCycle, DeactivateAndReactivateCallDisableAndEnableOnlyOnce) {
    GameObject& parent = world.Create("p");
    Add(parent, "p");
    GameObject& child = world.Create("c", &parent.transform());
    Add(child, "c");
    GameObject& offChild = world.Create("off", &parent.transform());
    // Switched off before the recorder is added, so that recorder has never been awake when the
    // parent is toggled below.
    offChild.SetActive(false);
    Add(offChild, "off");
    Take();

    parent.SetActive(false);
    // The parent is told before its child, and the child that was already off hears nothing.
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(false);
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"})) << "a child switched off itself stays asleep";
    offChild.SetActive(true);
    // This is its first time active, so Awake comes too, unlike p and c, which only get OnEnable
    // when they return.
    EXPECT_EQ(Take(), (Calls{"off.Awake", "off.OnEnable"}));
}

TEST_F(LifeCycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    world.scene.time().timeScale = 0.0f;
    GameObject& go = world.Create("a");
    // The object is inactive while the component is added, which leaves time to disable the
    // component before it could wake.
    go.SetActive(false);
    auto& r = Add(go, "a");
    r.SetEnabled(false);
    go.SetActive(true);
    // Awake needs only an active object, while OnEnable needs an enabled component as well.
    EXPECT_EQ(Take(), (Calls{"a.Awake"}));
    world.Frame();
    EXPECT_TRUE(Take().empty()) << "a disabled component gets no Start and no updates";
    r.SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));
    world.Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    r.SetEnabled(false);
    r.SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
}

TEST_F(LifeCycle, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    world.scene.time().timeScale = 0.0f;
    GameObject& a = world.Create("a");
    auto& ra = Add(a, "a");
    GameObject& b = world.Create("b");
    Add(b, "b");
    // Watches b from outside: the reference must turn empty once b is destroyed.
    Ref<GameObject> refB(&b);
    world.Frame();
    Take();
    ra.onUpdate = [&](Recorder& self) {
        self.scene().Destroy(b);
        // Clears the action after its first run, so b is destroyed once and the later frame shows
        // plain updates.
        self.onUpdate = nullptr;
    };
    world.Frame();
    // After the call to Destroy, b still gets its Update and LateUpdate for this frame. OnDisable
    // and OnDestroy follow only when all late updates are done.
    EXPECT_EQ(Take(), (Calls{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(refB);
    world.Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifeCycle, InstantiateDuringUpdateStartsInTheNextFrame) {
    world.scene.time().timeScale = 0.0f;
    GameObject& tpl = world.scene.CreateTemplate("bullet");
    Add(tpl, "bullet");
    GameObject& spawner = world.Create("spawner");
    auto& rs = Add(spawner, "spawner");
    world.Frame();
    Take();
    rs.onUpdate = [&](Recorder& self) {
        self.scene().Instantiate(tpl);
        self.onUpdate = nullptr;
    };
    world.Frame();
    // The copy wakes inside the spawner's Update, before Instantiate returns, but gets no Start,
    // Update or LateUpdate in this frame.
    EXPECT_EQ(Take(), (Calls{"spawner.Update", "bullet.Awake", "bullet.OnEnable", "spawner.LateUpdate"}));
    world.Frame();
    // The pending Start runs before any Update of the frame, even before that of the older
    // spawner.
    EXPECT_EQ(Take(), (Calls{"bullet.Start", "spawner.Update", "bullet.Update", "spawner.LateUpdate", "bullet.LateUpdate"}));
}

TEST_F(LifeCycle, DestroyImmediateCallsDisableThenDestroyForTheWholeTree) {
    GameObject& p = world.Create("p");
    Add(p, "p");
    GameObject& c = world.Create("c", &p.transform());
    Add(c, "c");
    Take();
    world.scene.DestroyImmediate(p);
    // The tree is walked twice: every OnDisable comes before the first OnDestroy, parent first in
    // both walks.
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_TRUE(world.scene.roots().empty());
}

TEST_F(LifeCycle, PhasesRunInOrderAndExecutionOrderSortsWithinEachPhase) {
    struct Late : Recorder {
        int ExecutionOrder() const override { return 100; }
    };
    struct Early : Recorder {
        int ExecutionOrder() const override { return -5; }
    };
    world.scene.time().fixedDeltaTime = 1.0f / 60.0f;  // exactly one fixed step per frame
    GameObject& go = world.Create("x");
    // Added as plain, late, early, so the expected order cannot come from the order of adding. The
    // plain recorder sets no order of its own and falls between -5 and 100.
    Add(go, "plain");
    auto& late = go.AddComponent<Late>();
    late._label = "late";
    auto& early = go.AddComponent<Early>();
    early._label = "early";
    world.Frame();  // starts
    Take();
    world.Frame();
    EXPECT_EQ(Take(), (Calls{"early.FixedUpdate", "plain.FixedUpdate", "late.FixedUpdate", "early.Update", "plain.Update",
                             "late.Update", "early.LateUpdate", "plain.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifeCycle, FixedStepsFollowTheTimeScaleAndTheLongFrameLimit) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    struct Case {
        float timeScale;
        float frameSeconds;
        int frames;
        int expectedSteps;
    };
    // Expected steps are the scaled time divided by the step of 0.02 s. At half speed, 50 frames
    // of 0.02 s make 0.5 s and so 25 steps; 60 frames of 1/60 s make 1 s and so 50 steps, although
    // not every frame then has one.
    const Case cases[] = {
        {1.0f, 0.02f, 50, 50},   // one step a frame at 50 fps
        {0.0f, 0.02f, 50, 0},    // paused: no fixed steps
        {0.5f, 0.02f, 50, 25},
        {2.0f, 0.02f, 50, 100},
        {1.0f, 5.0f, 1, 16},     // a long frame counts as 0.3333 s at most: 16 steps of 0.02
        {1.0f, 1.0f / 60, 60, 50},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps time left over from one case out of the next.
        test::TestWorld w;
        auto& counter = w.Create("c").AddComponent<Counter>();
        w.scene.time().timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) w.Frame(c.frameSeconds);
        EXPECT_EQ(counter.steps, c.expectedSteps)
            << "time scale " << c.timeScale << ", frames of " << c.frameSeconds << " s x " << c.frames;
    }
}

TEST_F(LifeCycle, DeltaTimeIsTheStepInsideFixedUpdateAndScaledOutside) {
    struct Probe : Component {
        // Starts at -1, which no expected value equals, so a callback that never ran would show.
        float fixedDt = -1, updateDt = -1, unscaled = -1;
        void FixedUpdate() override { fixedDt = Time::DeltaTime(); }
        void Update() override {
            updateDt = Time::DeltaTime();
            unscaled = Time::UnscaledDeltaTime();
        }
    };
    auto& p = world.Create("p").AddComponent<Probe>();
    world.scene.time().timeScale = 2.0f;
    // At time scale 2, a frame of 0.05 s counts as 0.1 s in Update. Inside FixedUpdate the value
    // stays at the step of 0.02 s, and the unscaled time stays at 0.05 s.
    world.Frame(0.05f);
    EXPECT_FLOAT_EQ(p.fixedDt, 0.02f);
    EXPECT_FLOAT_EQ(p.updateDt, 0.1f);
    EXPECT_FLOAT_EQ(p.unscaled, 0.05f);
}

// Destroys the component before it on its object, from its Awake or from its OnDisable.
class Knocker : public Component {
public:
    Ref<Recorder> target;
    bool inAwake = true;

protected:
    void Awake() override {
        // The target is still empty if the component wakes as soon as it is added, and then
        // nothing is destroyed.
        if (inAwake && target) scene().DestroyImmediate(*target);
    }
    void OnDisable() override {
        if (!inAwake && target) scene().DestroyImmediate(*target);
    }
};

TEST_F(LifeCycle, ASiblingDestroyedFromACallbackNeverMakesTheNextComponentMissItsCall) {
    for (bool inAwake : {true, false}) {
        SCOPED_TRACE(inAwake ? "from Awake" : "from OnDisable");
        GameObject& go = world.Create(inAwake ? "waking" : "sleeping");
        // Waking must wait until the target is set and "last" is added. In the other case the
        // object stays active, because there the switch to inactive is what is tested.
        if (inAwake) go.SetActive(false);
        Recorder& first = Add(go, "first");
        auto& knocker = go.AddComponent<Knocker>();
        knocker.target = first;
        knocker.inAwake = inAwake;
        Add(go, "last");
        Take();
        // Wakes the object in the first case and puts it to sleep in the second, so the knocker
        // strikes while the scene is going through the components.
        go.SetActive(inAwake);
        const Calls calls = Take();
        // Removing "first" must not make the walk pass over "last", which comes after the knocker.
        // When waking, "first" is already enabled and so gets OnDisable before OnDestroy. When
        // going to sleep, it has had its OnDisable and must not get a second one. The knocker
        // itself logs nothing.
        const Calls expected = inAwake ? Calls{"first.Awake", "first.OnEnable", "first.OnDisable", "first.OnDestroy",
                                               "last.Awake", "last.OnEnable"}
                                       : Calls{"first.OnDisable", "first.OnDestroy", "last.OnDisable"};
        EXPECT_EQ(calls, expected);
    }
}

}  // namespace
}  // namespace rb
