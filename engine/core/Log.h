#pragma once
// The engine's log: spdlog to stderr, to a file in the data folder when one is in use, and to
// capture sinks that tests read.
#include <memory>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace rb {

spdlog::logger& Log();

namespace logging {
// Adds a file sink (the data folder's log). Returns false when the file cannot be opened.
bool AddFileSink(const std::string& path);
void SetLevel(spdlog::level::level_enum level);
}  // namespace logging

// While alive, collects every formatted log line (without time stamps) for a test to read.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };
    const std::vector<Line>& Lines() const;
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace rb
