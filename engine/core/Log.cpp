/*
 * Builds one shared logger on first use and lets sinks join and leave it later. A line must pass
 * the logger's debug threshold and then the level of each sink, so by default the console shows
 * info and above while a file also gets debug lines. LogCapture adds a sink that keeps lines in
 * memory and takes it out again when destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace rb {

spdlog::logger& Log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(spdlog::level::info);
        auto l = std::make_shared<spdlog::logger>("roadblaze", console);
        l->set_level(spdlog::level::debug);
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}

namespace logging {
bool AddFileSink(const std::string& path) {
    try {
        // False means append, so earlier contents of the file are kept.
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        file->set_level(spdlog::level::debug);
        Log().sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Log().warn("cannot open log file {}: {}", path, e.what());
        return false;
    }
}

void SetLevel(spdlog::level::level_enum level) {
    // Reaches only the sinks attached now, a live LogCapture's included. The logger's own debug
    // threshold stays, so asking for trace brings no trace lines.
    for (auto& s : Log().sinks()) s->set_level(level);
}
}  // namespace logging

struct LogCapture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view into the message being logged, so its text is copied. It is
        // the bare message, without the pattern's level prefix.
        lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    _sink->set_level(spdlog::level::trace);
    Log().sinks().push_back(_sink);
}

LogCapture::~LogCapture() {
    auto& sinks = Log().sinks();
    // Removes just this capture's sink by pointer, so others added in the meantime stay.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

const std::vector<LogCapture::Line>& LogCapture::Lines() const { return _sink->lines; }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : _sink->lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() { _sink->lines.clear(); }

}  // namespace rb
