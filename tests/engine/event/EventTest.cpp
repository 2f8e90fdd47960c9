/*
 * Pins down how an event treats its handler list, above all when handlers change that list while
 * they are being called. A raise works through the handlers present when it began, so additions
 * and removals count from the next raise, including one nested inside the first. Handlers write to
 * a shared log, and the tests compare its order with the expected calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/Event.h"

namespace rb {
namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* log;
    // RemoveSelf needs this set, and RemoveVictim and AddVictim need the victim as well; OnValue
    // uses neither.
    Event<int>* event = nullptr;
    Listener* victim = nullptr;

    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void RemoveSelf(int v) {
        OnValue(v);
        // An entry is matched by object and member function together, so the same pair that was
        // added must be named here.
        event->Remove(this, &Listener::RemoveSelf);
    }
    void RemoveVictim(int v) {
        OnValue(v);
        event->Remove(victim, &Listener::OnValue);
    }
    void AddVictim(int v) {
        OnValue(v);
        event->Add(victim, &Listener::OnValue);
    }
};

TEST(Event, RaiseCallsHandlersInTheOrderAdded) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{"a", &log}, b{"b", &log};
    EXPECT_FALSE(e.HasHandlers());
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);  // twice: called twice
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    // From a, b, a this leaves a, b. Removing the first match instead would log b:2 before a:2.
    e.Remove(&a, &Listener::OnValue);  // removes the last one added
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST(Event, RaiseWorksOnTheListAsItWasWhenItBegan) {
    std::vector<std::string> log;
    Event<int> e;
    Listener victim{"victim", &log};
    Listener remover{"remover", &log, &e, &victim};
    Listener adder{"adder", &log, &e, &victim};
    e.Add(&remover, &Listener::RemoveVictim);
    e.Add(&victim, &Listener::OnValue);
    e.Raise(1);
    // Removed during the raise: still called in it, gone in the next.
    EXPECT_EQ(log, (std::vector<std::string>{"remover:1", "victim:1"}));
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"remover:2"}));

    Event<int> e2;
    adder.event = &e2;
    e2.Add(&adder, &Listener::AddVictim);
    log.clear();
    e2.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:3"})) << "added during a raise: not called in it";
    log.clear();
    // The victim was added once by the previous raise. This raise adds it again, but that entry
    // has to wait, so victim:4 appears only once.
    e2.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:4", "victim:4"}));
}

TEST(Event, AHandlerCanRemoveItselfFromInsideTheRaise) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{"a", &log, &e};
    Listener b{"b", &log};
    e.Add(&a, &Listener::RemoveSelf);
    e.Add(&b, &Listener::OnValue);
    e.Raise(1);
    // The first raise still reached b although a had left the list during it; this one finds b
    // alone.
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
    EXPECT_EQ(e.HandlerCount(), 1);
}

TEST(Event, KeyedCallablesAreRemovedByTheirKey) {
    Event<int> e;
    int sum = 0;
    // Only the addresses serve as keys, and the values are never read. Two separate variables are
    // needed to get two different keys.
    int keyA = 0, keyB = 0;
    e.Add(&keyA, [&sum](int v) { sum += v; });
    e.Add(&keyB, [&sum](int v) { sum += 10 * v; });
    // The handlers add 1 and 10, making 11. Once keyA is removed, the next raise adds only 10,
    // making 21.
    e.Raise(1);
    EXPECT_EQ(sum, 11);
    e.Remove(&keyA);
    e.Raise(1);
    EXPECT_EQ(sum, 21);
}

TEST(Event, ANestedRaiseSkipsHandlersRemovedBeforeItBegan) {
    std::vector<std::string> log;
    Event<int> e;
    Listener victim{"victim", &log};
    struct Nester {
        Event<int>* e;
        Listener* victim;
        std::vector<std::string>* log;
        void OnValue(int v) {
            log->push_back("nester:" + std::to_string(v));
            // Acts on the outer raise only; without this test the nested raise would start another
            // one without end.
            if (v == 1) {
                e->Remove(victim, &Listener::OnValue);
                e->Raise(2);
            }
        }
    } nester{&e, &victim, &log};
    e.Add(&nester, &Nester::OnValue);
    e.Add(&victim, &Listener::OnValue);
    e.Raise(1);
    // The inner raise begins after the removal and skips the victim, while the outer one still
    // calls it from the list it started with.
    EXPECT_EQ(log, (std::vector<std::string>{"nester:1", "nester:2", "victim:1"}));
}

TEST(Event, AHandlerKeepsItsOwnStateFromOneRaiseToTheNext) {
    Event<int> e;
    std::vector<int> seen;
    int key = 0;
    // The counter lives inside the callable. If each raise called a fresh copy, the result would
    // be 1, 1, 1.
    e.Add(&key, [&seen, calls = 0](int) mutable { seen.push_back(++calls); });
    e.Raise(0);
    e.Raise(0);
    e.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace rb
