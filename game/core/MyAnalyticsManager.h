#pragma once
// The player's progress funnel: every step is sent to analytics with a number that counts every
// funnel event ever sent on this device, kept in the saved store.
#include <string_view>

namespace rb {

class MyAnalyticsManager {
public:
    MyAnalyticsManager() = delete;

    static constexpr std::string_view kStepKey = "TutorialStepNumber";

    // "StartLevel_3", "Unlock_Shotgun", "BuyPinkAk", ...
    static void FunnelEvent(std::string_view eventName);

private:
    static int _stepNumber;
};

}  // namespace rb
