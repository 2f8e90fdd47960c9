#include "game/core/MyAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/SavedStore.h"

namespace rb {

int MyAnalyticsManager::_stepNumber = 0;

void MyAnalyticsManager::FunnelEvent(std::string_view eventName) {
    Log().debug("Analytics - Funnel: {}", eventName);
    // The store, not the static, is the truth: it carries the count across launches.
    _stepNumber = SavedStore::GetInt(kStepKey, 0);
    // The publisher's dashboards know the event by this spelling.
    Analytics::Send("tutoral", {{"step_name", eventName}, {"step_num", static_cast<int32_t>(_stepNumber)}});
    ++_stepNumber;
    SavedStore::SetInt(kStepKey, _stepNumber);
}

}  // namespace rb
