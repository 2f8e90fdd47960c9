/*
 * Tests a set of shared helpers: cached waits for sequences, short money strings, date-times as
 * text and in the saved store, and the cached main camera. The two caches pull in different
 * directions. A wait must stay at its address for as long as callers may hold it, whereas the
 * camera must be dropped and looked up again once its object or scene is gone.
 */
#include "game/core/Helper.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/SavedStore.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

TEST(Helper, EqualDurationsShareOneWaitAndOthersDoNot) {
    const WaitForSeconds& a = Helper::GetWait(0.25f);
    const WaitForSeconds& b = Helper::GetWait(0.25f);
    const WaitForSeconds& c = Helper::GetWait(0.3f);
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(a.seconds, 0.25f);
    EXPECT_EQ(c.seconds, 0.3f);
    // Callers keep references to cached waits, so adding a hundred more durations must not move
    // the earlier ones. A container that relocates its elements as it grows would break this.
    for (int i = 0; i < 100; ++i) Helper::GetWait(1.0f + static_cast<float>(i));
    EXPECT_EQ(&Helper::GetWait(0.25f), &a) << "waits stay put while others are added";
}

class Waiter final : public Component {
public:
    bool done = false;
    void Start() override { StartSequence(Wait()); }

private:
    Sequence Wait() {
        co_await Helper::GetWait(0.5f);
        done = true;
    }
};

TEST(Helper, ACachedWaitWaitsItsSeconds) {
    test::TestWorld world;
    auto& waiter = world.Create("Waiter").AddComponent<Waiter>();
    // The two checks stand 0.05 s either side of the half second, leaving room for the wait to end
    // on a whole frame.
    world.RunUntil(0.45f);
    EXPECT_FALSE(waiter.done);
    world.RunUntil(0.55f);
    EXPECT_TRUE(waiter.done);
}

TEST(Helper, ShortMoneyStringsCutDigitsWithoutRounding) {
    struct Case {
        int money;
        const char* text;
    };
    // Negative amounts read as 0, and amounts below 10000 are written in full. Above that,
    // whole-number division drops the rest: 10999 / 1000 gives 10K and 9999999 / 1000000 gives 9M.
    // The last two cases are the largest and smallest int; the smallest is written as a
    // subtraction because 2147483648 does not fit an int.
    for (Case c : {Case{-5, "0"}, Case{0, "0"}, Case{7, "7"}, Case{9999, "9999"}, Case{10000, "10K"},
                   Case{10999, "10K"}, Case{99999, "99K"}, Case{123456, "123K"}, Case{999999, "999K"},
                   Case{1000000, "1M"}, Case{1234567, "1M"}, Case{9999999, "9M"}, Case{999999999, "999M"},
                   Case{1000000000, "1B"}, Case{2147483647, "2B"}, Case{-2147483647 - 1, "0"}})
        EXPECT_EQ(Helper::GetShortMoneyString(c.money), c.text) << c.money;
}

TEST(Helper, DateTimesUseTheUniversalSortableForm) {
    using namespace std::chrono;
    // The 700 milliseconds have no place in the text form, so the parsed value equals the original
    // cut down to 07:08:09.
    const Helper::DateTime when = sys_days{year{2024} / 3 / 5} + hours{7} + minutes{8} + seconds{9} + milliseconds{700};
    EXPECT_EQ(Helper::FormatUniversalSortable(when), "2024-03-05 07:08:09Z");
    auto back = Helper::ParseUniversalSortable("2024-03-05 07:08:09Z");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, floor<seconds>(when)) << "whole seconds survive";
}

// Each text breaks one rule: empty, no Z, a T between date and time, a one-digit month, a day that
// February lacks, hour 24, a trailing space, and a letter in the year.
TEST(Helper, OnlyTheExactUniversalSortableFormParses) {
    for (const char* text : {"", "2024-03-05 07:08:09", "2024-03-05T07:08:09Z", "2024-3-05 07:08:09Z",
                             "2024-02-30 07:08:09Z", "2024-03-05 24:00:00Z", "2024-03-05 07:08:09Z ",
                             "20x4-03-05 07:08:09Z"})
        EXPECT_FALSE(Helper::ParseUniversalSortable(text).has_value()) << "'" << text << "'";
}

TEST(Helper, TheMainCameraIsCachedAndFoundAgainOnceDestroyed) {
    test::TestWorld world;
    EXPECT_EQ(Helper::Camera(), nullptr) << "no camera in the scene";
    GameObject& first = world.Create("First");
    first.SetTag("MainCamera");
    Camera& firstCamera = first.AddComponent<Camera>();
    EXPECT_EQ(Helper::Camera(), &firstCamera);

    GameObject& second = world.Create("Second");
    second.SetTag("MainCamera");
    Camera& secondCamera = second.AddComponent<Camera>();
    EXPECT_EQ(Helper::Camera(), &firstCamera) << "the cached camera is kept while it lives";

    // The object is gone before the next call, with no frame in between, so the cache itself has
    // to notice that its camera died.
    world.scene.DestroyImmediate(first);
    EXPECT_EQ(Helper::Camera(), &secondCamera);
}

// The later world has no camera, so anything but null here would be a pointer into the destroyed
// scene.
TEST(Helper, TheCachedCameraOfAnEarlierSceneIsNotHandedToTheNextOne) {
    {
        test::TestWorld earlier;
        GameObject& object = earlier.Create("Camera");
        object.SetTag("MainCamera");
        object.AddComponent<Camera>();
        ASSERT_NE(Helper::Camera(), nullptr);
    }
    test::TestWorld later;
    EXPECT_EQ(Helper::Camera(), nullptr);
}

struct SavedDateTime : ::testing::Test {
    KeyValueStore store;
    SavedStore::Scope use{store};
};

TEST_F(SavedDateTime, ASavedDateTimeIsStoredInTheSortableFormAndReadBack) {
    using namespace std::chrono;
    const Helper::DateTime when = sys_days{year{2023} / 12 / 31} + hours{23} + minutes{59} + seconds{58};
    Helper::SaveDateTime("LastBonusTime", when);
    EXPECT_EQ(store.GetString("LastBonusTime"), "2023-12-31 23:59:58Z");
    EXPECT_EQ(Helper::GetDateTime("LastBonusTime"), when);
}

// Both keys fall back to the current time, so the result must lie between two clock readings taken
// around the call. Only the unreadable text is reported in the log; a missing key is an ordinary
// case and stays silent. The capture is made anew for each key, so one key's message cannot count
// for the other.
TEST_F(SavedDateTime, AMissingOrUnreadableKeyReadsAsNow) {
    using namespace std::chrono;
    store.SetString("Broken", "yesterday");
    for (const char* key : {"Missing", "Broken"}) {
        LogCapture log;
        const auto before = system_clock::now();
        const auto read = Helper::GetDateTime(key);
        EXPECT_TRUE(read >= before && read <= system_clock::now()) << key;
        EXPECT_EQ(log.Contains("not in the form"), std::string(key) == "Broken") << key;
    }
}

}  // namespace
}  // namespace rb
