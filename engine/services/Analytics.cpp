/*
 * Picks the backend that receives events and turns their parameters into log text; without an
 * installed backend, events end in the debug log. The backend is not owned and must stay alive
 * while installed.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Log.h"

namespace rb {

namespace {
AnalyticsBackend* gInstalled = nullptr;
}  // namespace

AnalyticsBackend& Analytics::Current() {
    static NoAnalytics none;
    return gInstalled ? *gInstalled : none;
}

AnalyticsBackend* Analytics::Install(AnalyticsBackend* backend) {
    AnalyticsBackend* previous = gInstalled;
    gInstalled = backend;
    return previous;
}

void NoAnalytics::Send(std::string_view event, std::span<const AnalyticsParameter> parameters) {
    Log().debug("analytics: {} {}", event, DescribeParameters(parameters));
}

// With repeated names the first one wins. The pointer leads into this event's own parameters and
// is good only while they are.
const AnalyticsValue* RecordingAnalytics::Event::Find(std::string_view parameter) const {
    for (const AnalyticsParameter& p : parameters)
        if (p.name == parameter) return &p.value;
    return nullptr;
}

// Text values are neither quoted nor escaped, so the result is for reading, not for parsing back.
std::string DescribeParameters(std::span<const AnalyticsParameter> parameters) {
    std::string text;
    for (const AnalyticsParameter& p : parameters) {
        if (!text.empty()) text += ' ';
        text += p.name;
        text += '=';
        if (const auto* s = std::get_if<std::string>(&p.value))
            text += *s;
        else if (const auto* i = std::get_if<int32_t>(&p.value))
            text += std::to_string(*i);
        else
            text += std::to_string(std::get<float>(p.value));
    }
    return text;
}

}  // namespace rb
