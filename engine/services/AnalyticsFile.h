#pragma once
// Analytics into a JSON-lines file (analytics.jsonl in the data folder): one object per event,
// {"time": "2024-05-01T12:34:56.789Z", "event": "...", "parameters": {...}}, written through at
// once so that a crash loses no event. A file that cannot be opened is reported once; events are
// then only logged.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/Analytics.h"

namespace rb {

class AnalyticsFile final : public AnalyticsBackend {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // Appends to `file`, creating it if needed.
    explicit AnalyticsFile(std::filesystem::path file);

    void Send(std::string_view event, std::span<const AnalyticsParameter> parameters) override;

    bool open() const { return _out != nullptr; }
    const std::filesystem::path& path() const { return _path; }

private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::filesystem::path _path;
    std::unique_ptr<std::FILE, Close> _out;
    bool _toldWriteFailed = false;
};

// The line AnalyticsFile writes for an event, without its line break.
std::string AnalyticsJsonLine(std::string_view timestamp, std::string_view event,
                              std::span<const AnalyticsParameter> parameters);

}  // namespace rb
