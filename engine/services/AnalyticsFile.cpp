/*
 * Writes each analytics event as one line of JSON at the end of a file, after logging it. Send
 * stamps the event with the current UTC time, AnalyticsJsonLine builds the text, and the line is
 * flushed before Send returns. Without an open file only the log entry is made.
 */
#include "engine/services/AnalyticsFile.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace rb {

namespace {

// UTC with milliseconds, e.g. 2024-05-01T12:34:56.789Z: sorts as text and reads everywhere.
std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Both parts come from the same clock reading, so they agree: 1714566896789 ms gives second
    // 1714566896 and 789 ms.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Padding to three digits keeps the text sortable: 7 ms becomes .007Z.
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// The float's shortest decimal, so 0.1f is written as 0.1 and reads back as the same float.
nlohmann::json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no NaN or infinity
    // Widening 0.1f directly to double would print as 0.10000000149011612.
    return ParseDouble(ShortestText(value)).value_or(0.0);
}

}  // namespace

std::string AnalyticsJsonLine(std::string_view timestamp, std::string_view event,
                              std::span<const AnalyticsParameter> parameters) {
    // The ordered type keeps parameters as sent; a repeated name keeps its first place but takes
    // the last value.
    nlohmann::ordered_json parameterObject = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        if (const auto* s = std::get_if<std::string>(&p.value))
            parameterObject[p.name] = *s;
        else if (const auto* i = std::get_if<int32_t>(&p.value))
            parameterObject[p.name] = *i;
        else
            parameterObject[p.name] = FloatJson(std::get<float>(p.value));
    }
    nlohmann::ordered_json line;
    line["time"] = timestamp;
    line["event"] = event;
    line["parameters"] = std::move(parameterObject);
    // Compact output escapes line breaks inside text, so an event stays on one line. Invalid UTF-8
    // is replaced instead of making dump throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AnalyticsFile::AnalyticsFile(std::filesystem::path file) : _path(std::move(file)) {
    _out.reset(std::fopen(_path.c_str(), "a"));
    if (!_out) Log().warn("analytics: cannot write {}; events will only be logged", _path.string());
}

void AnalyticsFile::Send(std::string_view event, std::span<const AnalyticsParameter> parameters) {
    Log().debug("analytics: {} {}", event, DescribeParameters(parameters));
    if (!_out) return;
    std::string line = AnalyticsJsonLine(UtcTimestamp(), event, parameters);
    line += '\n';
    const bool written = std::fwrite(line.data(), 1, line.size(), _out.get()) == line.size() && std::fflush(_out.get()) == 0;
    // Warned about once, but later events are still tried.
    if (!written && !_toldWriteFailed) {
        Log().warn("analytics: writing {} failed; later events may be lost", _path.string());
        _toldWriteFailed = true;
    }
}

}  // namespace rb
