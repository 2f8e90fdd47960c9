/*
 * Checks that showing an interstitial reports its placement and calls the close callback once,
 * with and without an installed backend. A Scope puts a recording backend in place of the default,
 * and that recorder either closes at once or holds interstitials open until CloseAll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Advertising.h"

namespace rb {
namespace {

TEST(Advertising, TheDesktopBuildLogsThePlacementAndClosesAtOnce) {
    LogCapture log;
    int closed = 0;
    Advertising::ShowInterstitial("Next Level", [&] { ++closed; });  // nothing installed: desktop
    EXPECT_EQ(closed, 1) << "closed inside the call";
    EXPECT_TRUE(log.Contains("Next Level"));
    Advertising::ShowInterstitial("Restart");  // no callback is fine too
}

TEST(RecordingAdvertising, RecordsPlacementsAndClosesAtOnceByDefault) {
    RecordingAdvertising ads;
    // Declared after the recorder, so it is destroyed first and the backend is never left
    // installed after its object is gone.
    Advertising::Scope use(ads);
    std::vector<std::string> closed;
    Advertising::ShowInterstitial("Next Level", [&] { closed.push_back("Next Level"); });
    Advertising::ShowInterstitial("Restart", [&] { closed.push_back("Restart"); });
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"Next Level", "Restart"}));
    // Matching the whole list checks the order of the callbacks as well as their number.
    EXPECT_EQ(closed, ads.shown);
    EXPECT_EQ(ads.openCount(), 0u);
}

TEST(RecordingAdvertising, HeldOpenInterstitialsCloseWhenTheTestSaysSoEachOnce) {
    RecordingAdvertising ads;
    ads.holdOpen = true;
    Advertising::Scope use(ads);
    int closed = 0;
    // Closing the first shows the next one, as "restart, then another ad" would.
    Advertising::ShowInterstitial("Restart", [&] {
        ++closed;
        Advertising::ShowInterstitial("Next Level", [&] { ++closed; });
    });
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ads.openCount(), 1u);
    // CloseAll closes what was open when it was called. The callback opens "Next Level" during
    // that call, so the result is 1 and the newcomer waits for the next call.
    EXPECT_EQ(ads.CloseAll(), 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.openCount(), 1u) << "the one shown while closing stays open";
    EXPECT_EQ(ads.CloseAll(), 1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(ads.CloseAll(), 0) << "nothing closes twice";
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"Restart", "Next Level"}));
}

}  // namespace
}  // namespace rb
