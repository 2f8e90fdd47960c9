// Subscriptions of scene objects end with the object: no call into a destroyed component, from a
// raise in progress, a later raise, or a static event that outlives its scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

std::vector<std::string> gHeard;

class Listener : public Component {
public:
    std::string label;
    void Hear(int value) { gHeard.push_back(label + ":" + std::to_string(value)); }
};

// Destroys its victim when it hears the event: the victim comes later in the same raise.
class Destroyer : public Component {
public:
    Ref<GameObject> victim;
    void Hear(int value) {
        gHeard.push_back("destroyer:" + std::to_string(value));
        if (victim) DestroyImmediate(*victim);
    }
};

class Subscription : public ::testing::Test {
protected:
    void SetUp() override { gHeard.clear(); }
    Listener& MakeListener(const std::string& label) {
        auto& l = world.Create(label).AddComponent<Listener>();
        l.label = label;
        return l;
    }
    test::TestWorld world;
};

TEST_F(Subscription, ASubscriberDestroyedInsideTheRaiseThatWouldCallItIsNotCalled) {
    Event<int> e;
    auto& destroyer = world.Create("destroyer").AddComponent<Destroyer>();
    Listener& doomed = MakeListener("doomed");
    Listener& survivor = MakeListener("survivor");
    destroyer.victim = &doomed.gameObject();
    e.Add(&destroyer, &Destroyer::Hear);
    e.Add(&doomed, &Listener::Hear);
    e.Add(&survivor, [&survivor](int v) { survivor.Hear(v * 10); });  // a callable keyed by its owner
    e.Raise(1);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"destroyer:1", "survivor:10"}));
    EXPECT_EQ(e.HandlerCount(), 2);
}

TEST_F(Subscription, ASubscriberDestroyedBetweenRaisesIsDropped) {
    struct Case {
        const char* name;
        bool atEndOfFrame;  // Destroy (end of frame) or DestroyImmediate
        bool byCallable;    // a member function or a callable keyed by the component
    };
    for (auto [name, atEndOfFrame, byCallable] : {Case{"immediate, method", false, false},
                                                  Case{"end of frame, method", true, false},
                                                  Case{"immediate, callable", false, true},
                                                  Case{"end of frame, callable", true, true}}) {
        gHeard.clear();
        Event<int> e;
        Listener& gone = MakeListener("gone");
        Listener& kept = MakeListener("kept");
        for (Listener* l : {&gone, &kept}) {
            if (byCallable) e.Add(l, [l](int v) { l->Hear(v); });
            else e.Add(l, &Listener::Hear);
        }
        if (atEndOfFrame) {
            Destroy(gone.gameObject());
            world.Frame();
        } else {
            DestroyImmediate(gone.gameObject());
        }
        EXPECT_EQ(e.HandlerCount(), 1) << name;
        e.Raise(2);
        EXPECT_EQ(gHeard, (std::vector<std::string>{"kept:2"})) << name;
        // Removing the living one by its identity still works once the dead one has gone.
        if (byCallable) e.Remove(&kept);
        else e.Remove(&kept, &Listener::Hear);
        EXPECT_FALSE(e.HasHandlers()) << name;
    }
}

TEST_F(Subscription, RemovingByAnAddressANewObjectReusesLeavesItsOwnHandlerAlone) {
    // A destroyed subscriber's entry must never be taken for a live one's, whatever the addresses.
    Event<int> e;
    Listener& first = MakeListener("first");
    e.Add(&first, &Listener::Hear);
    DestroyImmediate(first.gameObject());
    world.Frame();  // frees it: the next listener may well take its memory
    Listener& second = MakeListener("second");
    e.Add(&second, &Listener::Hear);
    e.Remove(&second, &Listener::Hear);
    EXPECT_FALSE(e.HasHandlers());
    e.Raise(3);
    EXPECT_TRUE(gHeard.empty());
}

// Stands for a static event of the core game (the money events): it outlives every scene.
Event<int>& StaticEvent() {
    static Event<int> event;
    return event;
}

TEST_F(Subscription, AStaticEventRaisedAfterASceneReloadCallsNothingOfTheOldScene) {
    {
        auto oldWorld = std::make_unique<test::TestWorld>();
        for (const char* label : {"old-a", "old-b"}) {
            auto& l = oldWorld->Create(label).AddComponent<Listener>();
            l.label = label;
            StaticEvent().Add(&l, &Listener::Hear);  // never removed, as a scene torn down forgets to
        }
        oldWorld->Frame();
        StaticEvent().Raise(1);
    }  // the scene unloads
    Listener& fresh = MakeListener("new");
    StaticEvent().Add(&fresh, &Listener::Hear);
    StaticEvent().Raise(2);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"old-a:1", "old-b:1", "new:2"}));
    EXPECT_EQ(StaticEvent().HandlerCount(), 1);
    StaticEvent().Remove(&fresh, &Listener::Hear);
}

TEST_F(Subscription, HandlersKeyedByPlainAddressesLiveUntilRemoved) {
    Event<int> e;
    int calls = 0;
    const int key = 0;
    e.Add(&key, [&calls](int) { ++calls; });
    Listener& l = MakeListener("l");
    e.Add(&l, &Listener::Hear);
    DestroyImmediate(l.gameObject());
    e.Raise(1);
    EXPECT_EQ(calls, 1);
    e.Remove(&key);
    EXPECT_FALSE(e.HasHandlers());
}

}  // namespace
}  // namespace rb
