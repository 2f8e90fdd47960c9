/*
 * Pins down the order in which a state machine asks its conditions and calls its states. Recording
 * states append their calls to a shared list and flags count how often they are asked, so a test
 * can show what was skipped as well as what ran. A tick asks the conditions of the current state's
 * class first, then the any-transitions, takes at most one of them and ends by ticking the state
 * that is then current. The last tests drive machines from components in a frame loop, where
 * states also own sequences that have to end with them.
 */
#include "game/core/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using Calls = std::vector<std::string>;

// States of distinct classes write what the machine does to them into one shared list.
struct RecordingState : IState {
    RecordingState(std::string name, Calls& calls) : name(std::move(name)), calls(calls) {}
    void Tick() override { calls.push_back(name + ".Tick"); }
    void OnEnter() override { calls.push_back(name + ".OnEnter"); }
    void OnExit() override { calls.push_back(name + ".OnExit"); }
    std::string name;
    // Held by reference, so the list has to be constructed before the state and outlive it.
    Calls& calls;
};
// The bodies add nothing; what matters is that the types differ. Transitions are kept per class,
// so two objects of one class could not stand for two separate states.
struct Idle final : RecordingState {
    using RecordingState::RecordingState;
};
struct Fire final : RecordingState {
    using RecordingState::RecordingState;
};
struct Reload final : RecordingState {
    using RecordingState::RecordingState;
};
struct Die final : RecordingState {
    using RecordingState::RecordingState;
};

// A condition that counts how often the machine asks it.
struct Flag {
    bool value = false;
    int asked = 0;
    StateMachine::Predicate Get() {
        // The predicate points back at this Flag. A test can therefore flip `value` after
        // registering it, but the Flag must stay in place for as long as the machine may ask.
        return [this] {
            ++asked;
            return value;
        };
    }
};

struct StateMachineTest : ::testing::Test {
    // Declared first because the states below bind a reference to it, and members are constructed
    // in declaration order.
    Calls calls;
    Idle idle{"Idle", calls};
    Fire fire{"Fire", calls};
    Reload reload{"Reload", calls};
    Die die{"Die", calls};
    StateMachine machine;
};

TEST_F(StateMachineTest, TickBeforeAnyStateDoesNothingWhenNoAnyTransitionHolds) {
    Flag own, any;
    machine.AddTransition(idle, fire, own.Get());
    machine.AddAnyTransition(die, any.Get());
    own.value = true;  // belongs to Idle, which is not current: never asked
    machine.Tick();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(machine.currentState(), nullptr);
    EXPECT_EQ(own.asked, 0);
    // Having no current state rules out own transitions only; the any-list is still asked, once
    // per tick.
    EXPECT_EQ(any.asked, 1);
}

TEST_F(StateMachineTest, TickBeforeAnyStateEntersATrueAnyTransitionWithoutExit) {
    machine.AddAnyTransition(die, [] { return true; });
    machine.Tick();
    // The entered state is ticked within the same Tick. There is no OnExit, since no state was
    // current before.
    EXPECT_EQ(calls, (Calls{"Die.OnEnter", "Die.Tick"}));
    EXPECT_EQ(machine.currentState(), &die);
}

TEST_F(StateMachineTest, TheStatesOwnTransitionWinsOverAnAnyTransitionAndAnyIsNotAsked) {
    Flag own{true}, any{true};
    // Registered before the own transition, so the result cannot come from the order of adding.
    machine.AddAnyTransition(die, any.Get());
    machine.AddTransition(idle, fire, own.Get());
    machine.SetState(idle);
    calls.clear();
    machine.Tick();
    EXPECT_EQ(machine.currentState(), &fire);
    EXPECT_EQ(any.asked, 0) << "any-transitions are only asked when no own condition holds";
}

TEST_F(StateMachineTest, AnAnyTransitionIsTakenOnlyInATickWhereNoOwnConditionHolds) {
    Flag toReload{true}, dead{true};
    machine.AddTransition(idle, reload, toReload.Get());
    machine.AddAnyTransition(die, dead.Get());
    machine.SetState(idle);
    machine.Tick();
    EXPECT_EQ(machine.currentState(), &reload) << "first tick: Idle's own transition";
    // Both flags are still true here. Only the current state has changed, and with no own list for
    // Reload the tick falls through to the any-list.
    machine.Tick();
    EXPECT_EQ(machine.currentState(), &die) << "second tick: Reload has none, so the any-transition";
}

TEST_F(StateMachineTest, WithinAListTheTransitionAddedFirstWinsAndLaterOnesAreNotAsked) {
    struct Case {
        const char* list;
        bool own;
    };
    for (Case c : {Case{"own", true}, Case{"any", false}}) {
        // Each case gets its own log, states and machine, so transitions from the "own" round
        // cannot decide the "any" round.
        Calls log;
        Idle start{"Idle", log};
        Fire first{"Fire", log};
        Reload second{"Reload", log};
        StateMachine m;
        Flag a{true}, b{true};
        if (c.own) {
            m.AddTransition(start, first, a.Get());
            m.AddTransition(start, second, b.Get());
        } else {
            m.AddAnyTransition(first, a.Get());
            m.AddAnyTransition(second, b.Get());
        }
        m.SetState(start);
        m.Tick();
        EXPECT_EQ(m.currentState(), &first) << c.list << " list";
        EXPECT_EQ(b.asked, 0) << c.list << " list: the second condition must not be evaluated";
    }
}

TEST_F(StateMachineTest, AFalseEarlierConditionLetsALaterTrueOneWin) {
    Flag a{false}, b{true};
    machine.AddTransition(idle, fire, a.Get());
    machine.AddTransition(idle, reload, b.Get());
    machine.SetState(idle);
    machine.Tick();
    EXPECT_EQ(machine.currentState(), &reload);
    // One tick asks once, and SetState asks nothing; otherwise the count would be higher.
    EXPECT_EQ(a.asked, 1);
}

TEST_F(StateMachineTest, AnAnyTransitionToTheCurrentStateNeverReentersIt) {
    machine.AddAnyTransition(die, [] { return true; });
    machine.SetState(idle);
    for (int i = 0; i < 3; ++i) machine.Tick();
    // The first tick leaves Idle, enters Die and ticks it. In the next two the condition still
    // holds, but its target is already current, so only Tick is added.
    EXPECT_EQ(calls, (Calls{"Idle.OnEnter", "Idle.OnExit", "Die.OnEnter", "Die.Tick", "Die.Tick", "Die.Tick"}));
}

TEST_F(StateMachineTest, SettingTheCurrentStateAgainCallsNothing) {
    machine.SetState(idle);
    machine.SetState(idle);
    EXPECT_EQ(calls, (Calls{"Idle.OnEnter"}));
}

TEST_F(StateMachineTest, ATakenTransitionExitsTheOldStateThenEntersAndTicksTheNewOne) {
    machine.AddTransition(idle, fire, [] { return true; });
    machine.SetState(idle);
    // Drops the Idle.OnEnter from SetState, so that the expected list starts with the exit.
    calls.clear();
    machine.Tick();
    EXPECT_EQ(calls, (Calls{"Idle.OnExit", "Fire.OnEnter", "Fire.Tick"}));
}

TEST_F(StateMachineTest, AStateClassWithoutTransitionsIsLeftOnlyThroughAnAnyTransition) {
    Flag idleOut{true}, dead{false};
    machine.AddTransition(idle, fire, idleOut.Get());  // Fire has no outgoing transitions
    machine.AddAnyTransition(die, dead.Get());
    machine.SetState(fire);
    for (int i = 0; i < 3; ++i) machine.Tick();
    EXPECT_EQ(machine.currentState(), &fire);
    EXPECT_EQ(idleOut.asked, 0) << "another class's transitions must not be evaluated";
    dead.value = true;
    machine.Tick();
    EXPECT_EQ(machine.currentState(), &die);
    // The shared empty list must still be empty, with no storage allocated, after ticks in a class
    // that has no transitions of its own.
    EXPECT_TRUE(StateMachine::EmptyTransitions.empty());
    EXPECT_EQ(StateMachine::EmptyTransitions.capacity(), 0u);
}

TEST_F(StateMachineTest, TwoStatesOfOneClassShareTheirOutgoingTransitions) {
    Fire otherFire{"OtherFire", calls};
    Flag toReload{false}, toIdle{false};
    machine.AddTransition(fire, reload, toReload.Get());   // added for one Fire object...
    machine.AddTransition(otherFire, idle, toIdle.Get());  // ...and for the other
    // The current object is the second Fire, while the condition about to turn true was registered
    // with the first.
    machine.SetState(otherFire);
    toReload.value = true;
    machine.Tick();
    EXPECT_EQ(machine.currentState(), &reload) << "the first Fire's transition applies to the second";
    // Now the roles are swapped: the first Fire is current and only the condition registered with
    // the second one holds.
    machine.SetState(fire);
    toReload.value = false;
    toIdle.value = true;
    machine.Tick();
    EXPECT_EQ(machine.currentState(), &idle) << "the second Fire's transition applies to the first";
}

TEST_F(StateMachineTest, LeavingAStateStopsAskingItsTransitions) {
    Flag idleToFire{true}, fireToReload{false};
    machine.AddTransition(idle, fire, idleToFire.Get());
    machine.AddTransition(fire, reload, fireToReload.Get());
    machine.SetState(idle);
    machine.Tick();
    // The first tick asked this condition once to leave Idle; the reset makes the next check cover
    // the second tick alone.
    idleToFire.asked = 0;
    machine.Tick();
    EXPECT_EQ(idleToFire.asked, 0);
    // Asked in the second tick only. Had the first tick gone on to ask Fire's conditions after
    // entering it, the count would be 2.
    EXPECT_EQ(fireToReload.asked, 1);
}

// The owners tick their machine from a frame callback; the machine must advance one step per frame.
class MachineOwner final : public Component {
public:
    Calls calls;
    Idle idle{"Idle", calls};
    Fire fire{"Fire", calls};
    Reload reload{"Reload", calls};
    StateMachine machine;

    // Idle is entered here, before the first Update ticks the machine, so the first frame already
    // ends in Fire.
    void Start() override {
        machine.AddTransition(idle, fire, [] { return true; });
        machine.AddTransition(fire, reload, [] { return true; });
        machine.SetState(idle);
    }
    void Update() override { machine.Tick(); }
};

TEST(StateMachineInAFrameLoop, AChainOfTrueTransitionsAdvancesOneStepPerFrame) {
    test::TestWorld world;
    auto& owner = world.Create("Owner").AddComponent<MachineOwner>();
    world.Frame();
    EXPECT_EQ(owner.machine.currentState(), &owner.fire) << "frame 1";
    world.Frame();
    EXPECT_EQ(owner.machine.currentState(), &owner.reload) << "frame 2";
    world.Frame();
    EXPECT_EQ(owner.machine.currentState(), &owner.reload) << "frame 3: Reload has no way out";
    // Frame 1 takes Idle to Fire and ticks it, frame 2 takes Fire to Reload and ticks it, and
    // frame 3 adds just the last Reload.Tick. Both conditions are constantly true, so a machine
    // that followed the chain within one tick would reach Reload in frame 1.
    EXPECT_EQ(owner.calls, (Calls{"Idle.OnEnter", "Idle.OnExit", "Fire.OnEnter", "Fire.Tick", "Fire.OnExit",
                                  "Reload.OnEnter", "Reload.Tick", "Reload.Tick"}));
}

// States that keep a loop of their own on the host, the way car and soldier states drive themselves:
// each counts its loop's turns, one per frame, in a sequence it owns.
struct LoopingState final : IState {
    LoopingState(Component& host, int& turns) : host(host), turns(turns) {}
    // The host runs the sequence, but the handle stays with the state, so leaving the state can
    // end this loop without touching the host's others.
    void OnEnter() override { loop = host.StartSequence(Loop()); }
    void OnExit() override { loop.Reset(); }
    void Tick() override {}
    // Has no way out of its own; it runs until its handle or its host ends it. The turn is counted
    // before the wait, so the frame that starts the loop counts too.
    Sequence Loop() {
        for (;;) {
            ++turns;
            co_await NextFrame{};
        }
    }
    Component& host;
    int& turns;
    ScopedSequence loop;
};

class LoopingOwner final : public Component {
public:
    int driveTurns = 0, aimTurns = 0, hostTurns = 0;
    bool leaveDrive = false;
    // The states keep references to the counters, which are therefore declared above them.
    LoopingState drive{*this, driveTurns};
    LoopingState aim{*this, aimTurns};  // a second machine's state on the same host
    StateMachine driving, aiming;

protected:
    void Start() override {
        // The target is also the aiming machine's state, so taking this transition enters `aim` a
        // second time and gives it a new loop.
        driving.AddTransition(drive, aim, [this] { return leaveDrive; });
        driving.SetState(drive);
        aiming.SetState(aim);
        StartSequence(HostLoop());
    }
    // Only `driving` is ticked. The loop in `aim` needs no Tick, because the host advances its
    // sequences itself.
    void Update() override { driving.Tick(); }
    Sequence HostLoop() {
        for (;;) {
            ++hostTurns;
            co_await NextFrame{};
        }
    }
};

TEST(StateMachineInAFrameLoop, AStatesOwnLoopEndsWithItsExitWhileOtherLoopsOfTheHostGoOn) {
    test::TestWorld world;
    auto& owner = world.Create("Owner").AddComponent<LoopingOwner>();
    world.RunFrames(3);
    EXPECT_EQ(owner.driveTurns, 3);
    owner.leaveDrive = true;  // the driving machine leaves `drive` for a state of another class
    world.RunFrames(3);
    // Taken three frames after the flag was set, so the check doesn't depend on the exact frame of
    // the exit; five more frames must add nothing.
    const int driveAtExit = owner.driveTurns;
    world.RunFrames(5);
    EXPECT_EQ(owner.driveTurns, driveAtExit) << "the exited state's loop must have ended";
    EXPECT_FALSE(owner.drive.loop.IsRunning());
    // Both machines enter `aim`, so its loop is started twice and only a lower bound is checked.
    // The host's loop starts once and gives exactly 3 + 3 + 5 = 11 turns.
    EXPECT_GE(owner.aimTurns, 10) << "another state's loop on the same host goes on";
    EXPECT_EQ(owner.hostTurns, 11) << "the host's own sequence goes on";
}

TEST(StateMachineInAFrameLoop, AStatesLoopEndsWhenTheStateIsDestroyedWithItsHost) {
    test::TestWorld world;
    auto& owner = world.Create("Owner").AddComponent<LoopingOwner>();
    world.RunFrames(2);
    // The loops of `drive` and `aim` plus the host's own.
    EXPECT_EQ(world.scene.sequences().RunningCount(), 3);
    Destroy(owner.gameObject());
    world.RunFrames(2);  // the states' handles end with their host, before the memory goes
    EXPECT_EQ(world.scene.sequences().RunningCount(), 0);
}

}  // namespace
}  // namespace rb
