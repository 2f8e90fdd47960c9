/*
 * Checks the path from a vibration request to the device and the numbering of funnel analytics
 * events. A request is dropped at once if the stored setting switches vibration off; otherwise it
 * waits in the scene's handler, which plays one pulse per frame and empties its list. The funnel
 * tests follow a step counter that lives in the saved store between events. Both fixtures put
 * recording services and a fresh store in place, so a test can read back what was played, sent or
 * saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/SavedStore.h"
#include "game/core/MyAnalyticsManager.h"
#include "game/core/MyVibration.h"
#include "game/core/VibrationHandler.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using Played = std::vector<std::string>;

// Member order matters: each scope is built after the object it refers to and ends before it. The
// world comes last, so it is torn down first, while the store and the recorder are still in place.
struct HapticsTest : ::testing::Test {
    KeyValueStore store;
    SavedStore::Scope useStore{store};
    RecordingHaptics haptics;
    Haptics::Scope useHaptics{haptics};
    test::TestWorld world;
};

// Asks for pulses from its own frame updates, the way weapons and explosions do.
class Requester final : public Component {
public:
    // Each list is emptied once asked for, so filling it yields requests in a single frame, and a
    // test must refill it for the next one.
    std::vector<MyHapticTypes> inUpdate, inLateUpdate;
    void Update() override {
        for (auto t : inUpdate) MyVibration::Haptic(t);
        inUpdate.clear();
    }
    void LateUpdate() override {
        for (auto t : inLateUpdate) MyVibration::Haptic(t);
        inLateUpdate.clear();
    }
};

// The setting has to be read before the handler is looked up, since looking it up would create the
// object that this test expects to be absent.
TEST_F(HapticsTest, WithVibrationSwitchedOffNothingIsAskedForOrPlayed) {
    store.SetInt("Vibration", 0);
    MyVibration::Haptic(MyHapticTypes::HeavyImpact);
    EXPECT_EQ(world.scene.Find("[Vibration Handler]"), nullptr) << "no handler is made for a switched-off pulse";
    world.RunFrames(2);
    EXPECT_TRUE(haptics.played.empty());
}

// Being non-zero is not enough: 2 and -1 both leave vibration off. A missing key counts as on,
// which is why the same request plays after the key is deleted.
TEST_F(HapticsTest, OnlyTheValueOneSwitchesVibrationOn) {
    for (int value : {2, -1}) {
        store.SetInt("Vibration", value);
        MyVibration::Haptic(MyHapticTypes::LightImpact);
    }
    world.Frame();
    EXPECT_TRUE(haptics.played.empty());
    store.DeleteKey("Vibration");  // a fresh install: on
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    world.Frame();
    EXPECT_EQ(haptics.played, Played{"Light impact"});
}

// Latest means furthest along in the enum, not last asked. Light is 0 and Medium is 1, so Medium
// plays in either order; of Warning (8), Selection (5) and Heavy (2), Warning plays although it
// was asked first.
TEST_F(HapticsTest, AFramesRequestsPlayTheLatestTypeOnce) {
    struct Case {
        std::vector<MyHapticTypes> asked;
        const char* plays;
    };
    const Case cases[] = {
        {{MyHapticTypes::MediumImpact, MyHapticTypes::LightImpact}, "Medium impact"},
        {{MyHapticTypes::LightImpact, MyHapticTypes::MediumImpact}, "Medium impact"},
        {{MyHapticTypes::Warning, MyHapticTypes::Selection, MyHapticTypes::HeavyImpact}, "Warning"},
        {{MyHapticTypes::SoftImpact, MyHapticTypes::SoftImpact}, "Soft impact"},
    };
    for (const Case& c : cases) {
        haptics.Clear();
        for (auto t : c.asked) MyVibration::Haptic(t);
        world.Frame();
        EXPECT_EQ(haptics.played, Played{c.plays}) << "asked " << c.asked.size() << " for " << c.plays;
        EXPECT_TRUE(VibrationHandler::Instance()->requests().empty());
        // A second frame without new requests shows that the pulse does not repeat.
        world.Frame();
        EXPECT_EQ(haptics.played.size(), 1u) << "nothing more once the requests are played";
    }
}

// The handler exists before the requester, yet it must play only after both of the requester's
// updates. Light is asked in Update and Heavy in LateUpdate of the same frame; a handler that
// played too early would give Light first, or push Heavy into the next frame.
TEST_F(HapticsTest, RequestsFromEveryFrameUpdateReachThatFramesPulse) {
    VibrationHandler::Instance();  // made by an earlier pulse of the run
    auto& requester = world.Create("Weapon").AddComponent<Requester>();
    requester.inUpdate = {MyHapticTypes::LightImpact};
    requester.inLateUpdate = {MyHapticTypes::HeavyImpact};
    world.Frame();
    EXPECT_EQ(haptics.played, Played{"Heavy impact"});
    requester.inUpdate = {MyHapticTypes::Selection};
    world.Frame();
    EXPECT_EQ(haptics.played, (Played{"Heavy impact", "Selection"})) << "one pulse per frame";
}

// The names stand in enum order and are indexed by the type's value. A new type needs its name at
// the same position here, or the loop reads a wrong entry or runs past the array.
TEST_F(HapticsTest, EveryTypePlaysThePresetOfItsName) {
    const char* names[] = {"Light impact", "Medium impact", "Heavy impact", "Rigid impact", "Soft impact",
                           "Selection",    "Failure",       "Success",      "Warning"};
    for (int i = 0; i < kMyHapticTypesCount; ++i) {
        haptics.Clear();
        MyVibration::Haptic(static_cast<MyHapticTypes>(i));
        world.Frame();
        EXPECT_EQ(haptics.played, Played{names[i]}) << "type " << i;
    }
}

TEST_F(HapticsTest, TheHandlerIsMadeOnceOnItsOwnObjectThatSurvivesSceneLoads) {
    VibrationHandler* handler = VibrationHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->gameObject().name(), "[Vibration Handler]");
    EXPECT_TRUE(handler->gameObject().dontDestroyOnLoad());
    EXPECT_EQ(VibrationHandler::Instance(), handler);
    EXPECT_EQ(world.scene.FindObjectsOfType<VibrationHandler>().size(), 1u);
}

TEST_F(HapticsTest, AHandlerAlreadyInTheSceneIsTheOneUsed) {
    auto& placed = world.Create("Services").AddComponent<VibrationHandler>();
    EXPECT_EQ(VibrationHandler::Instance(), &placed);
    EXPECT_EQ(world.scene.Find("[Vibration Handler]"), nullptr);
}

// A handler cached from a destroyed world must not be returned in the next one. The check is on
// the owning scene, because comparing addresses proves little: a new object may land where the old
// one was.
TEST(VibrationHandlerAcrossScenes, EachSceneGetsAHandlerOfItsOwn) {
    VibrationHandler* first = nullptr;
    {
        test::TestWorld earlier;
        first = VibrationHandler::Instance();
        ASSERT_NE(first, nullptr);
    }
    test::TestWorld later;
    VibrationHandler* second = VibrationHandler::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->scene(), &later.scene);
}

struct FunnelTest : ::testing::Test {
    KeyValueStore store;
    SavedStore::Scope useStore{store};
    RecordingAnalytics analytics;
    Analytics::Scope useAnalytics{analytics};
};

TEST_F(FunnelTest, AFreshInstallCountsItsFunnelStepsFromZero) {
    LogCapture log;
    MyAnalyticsManager::FunnelEvent("StartLevel_1");
    MyAnalyticsManager::FunnelEvent("WinLevel_1");
    ASSERT_EQ(analytics.events.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& e = analytics.events[i];
        EXPECT_EQ(e.name, "tutoral");
        ASSERT_NE(e.Find("step_name"), nullptr);
        ASSERT_NE(e.Find("step_num"), nullptr);
        EXPECT_EQ(*e.Find("step_num"), AnalyticsValue(static_cast<int32_t>(i))) << "event " << i;
    }
    EXPECT_EQ(*analytics.events[0].Find("step_name"), AnalyticsValue(std::string("StartLevel_1")));
    EXPECT_EQ(*analytics.events[1].Find("step_name"), AnalyticsValue(std::string("WinLevel_1")));
    // The store holds the number of the next step: events 0 and 1 were sent, so 2 is saved.
    EXPECT_EQ(store.GetInt("TutorialStepNumber", -1), 2);
    EXPECT_TRUE(log.Contains("Analytics - Funnel: StartLevel_1"));
    EXPECT_TRUE(log.Contains("Analytics - Funnel: WinLevel_1"));
}

// The store wins over the number kept in memory. With 41 stored, the event carries 41 and 42 is
// saved; a count taken from memory would have sent 1.
TEST_F(FunnelTest, TheStepCountGoesOnFromWhatTheStoreHolds) {
    MyAnalyticsManager::FunnelEvent("StartLevel_1");  // leaves 1 in the static step number
    store.SetInt("TutorialStepNumber", 41);           // as an earlier launch left it
    MyAnalyticsManager::FunnelEvent("BuyPinkAk");
    EXPECT_EQ(*analytics.events.back().Find("step_num"), AnalyticsValue(int32_t{41}));
    EXPECT_EQ(store.GetInt("TutorialStepNumber"), 42);
}

}  // namespace
}  // namespace rb
