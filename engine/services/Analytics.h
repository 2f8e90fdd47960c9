#pragma once
// Analytics: events with a name and named text, integer or float parameters, handed to whatever
// backend the app (or a test) installed. Game code calls Analytics::Send.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/ScopedInstall.h"

namespace rb {

using AnalyticsValue = std::variant<std::string, int32_t, float>;

struct AnalyticsParameter {
    AnalyticsParameter(std::string_view name, std::string_view text) : name(name), value(std::string(text)) {}
    AnalyticsParameter(std::string_view name, const char* text) : name(name), value(std::string(text)) {}
    AnalyticsParameter(std::string_view name, int32_t number) : name(name), value(number) {}
    AnalyticsParameter(std::string_view name, float number) : name(name), value(number) {}

    std::string name;
    AnalyticsValue value;
};

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void Send(std::string_view event, std::span<const AnalyticsParameter> parameters) = 0;
};

class Analytics {
public:
    using Backend = AnalyticsBackend;
    using Scope = ScopedInstall<Analytics>;  // Analytics::Scope use(recording);

    // The installed backend, or NoAnalytics when none is.
    static AnalyticsBackend& Current();
    // Returns the backend installed before; nullptr goes back to NoAnalytics.
    static AnalyticsBackend* Install(AnalyticsBackend* backend);

    // Analytics::Send("tutoral", {{"step_name", name}, {"step_num", step}});
    static void Send(std::string_view event, std::initializer_list<AnalyticsParameter> parameters = {}) {
        Current().Send(event, std::span<const AnalyticsParameter>(parameters.begin(), parameters.size()));
    }
    static void Send(std::string_view event, std::span<const AnalyticsParameter> parameters) {
        Current().Send(event, parameters);
    }
};

// Nowhere to send to: events go to the debug log only.
class NoAnalytics final : public AnalyticsBackend {
public:
    void Send(std::string_view event, std::span<const AnalyticsParameter> parameters) override;
};

// Keeps every event, in order, for tests to read.
class RecordingAnalytics final : public AnalyticsBackend {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        // The parameter of that name, or nullptr.
        const AnalyticsValue* Find(std::string_view parameter) const;
    };

    void Send(std::string_view event, std::span<const AnalyticsParameter> parameters) override {
        events.push_back({std::string(event), {parameters.begin(), parameters.end()}});
    }
    void Clear() { events.clear(); }

    std::vector<Event> events;
};

// "name=value name=value", for logs.
std::string DescribeParameters(std::span<const AnalyticsParameter> parameters);

}  // namespace rb
