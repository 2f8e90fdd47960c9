/*
 * Checks where analytics events go: to a file of JSON lines, to the debug log when no backend is
 * installed, or to a recorder that keeps them in memory. Events are sent through Analytics::Send
 * while a Scope has a backend installed. The file tests then read the lines back and parse them,
 * so they check what a reader of the file would get rather than its exact text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsFile.h"
#include "tests/engine/store/StoreFixtures.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
// count.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsFile, EachEventIsOneJsonLineWithATimestampAndItsParameters) {
    TempFolder folder;
    const fs::path file = folder / AnalyticsFile::kFileName;
    {
        // The block ends the writer before the file is read, and the scope, declared second, goes
        // before the writer it points to.
        AnalyticsFile analytics(file);
        ASSERT_TRUE(analytics.open());
        Analytics::Scope use(analytics);
        Analytics::Send("tutoral", {{"step_name", "StartLevel_1"}, {"step_num", 0}});
        Analytics::Send("level_start", {{"level", 3}, {"mode", "default"}, {"difficulty", "easy"}, {"ratio", 0.1f}});
        Analytics::Send("no parameters");
        // The newline in the value has to be escaped: written raw, it would split this event over
        // two lines and the count of four below would fail.
        Analytics::Send("odd \"names\" ünïcode", {{"key with spaces", "value\nwith\tcontrols"}});
    }
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<nlohmann::json> events;
    for (const std::string& line : lines) {
        // Checked first because parse throws on bad text, which would end the test without showing
        // the line.
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        events.push_back(nlohmann::json::parse(line));
        const std::string time = events.back()["time"];
        EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << time;
    }
    EXPECT_EQ(events[0]["event"], "tutoral");
    EXPECT_EQ(events[0]["parameters"], (nlohmann::json{{"step_name", "StartLevel_1"}, {"step_num", 0}}));
    EXPECT_TRUE(events[0]["parameters"]["step_num"].is_number_integer()) << "an int stays an int";
    EXPECT_EQ(events[1]["parameters"]["level"], 3);
    EXPECT_EQ(events[1]["parameters"]["difficulty"], "easy");
    // Widened to double, 0.1f is about 0.100000001, which is not equal to 0.1. The check passes
    // only if the file holds the short text 0.1.
    EXPECT_EQ(events[1]["parameters"]["ratio"].get<double>(), 0.1) << "floats are written as short as they read";
    // An event without parameters still carries an empty object, so readers need not handle a
    // missing key.
    EXPECT_EQ(events[2]["parameters"], nlohmann::json::object());
    EXPECT_EQ(events[3]["event"], "odd \"names\" ünïcode");
    EXPECT_EQ(events[3]["parameters"]["key with spaces"], "value\nwith\tcontrols");
}

TEST(AnalyticsFile, ALaterRunAppendsToTheSameFile) {
    TempFolder folder;
    const fs::path file = folder / AnalyticsFile::kFileName;
    // Each turn opens the file anew and closes it again, as two runs would. Truncating on opening
    // would leave only "second".
    for (const char* event : {"first", "second"}) {
        AnalyticsFile analytics(file);
        Analytics::Scope use(analytics);
        Analytics::Send(event);
    }
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "first");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "second");
}

TEST(AnalyticsFile, EachLineIsOnDiskAsSoonAsItIsSent) {
    TempFolder folder;
    const fs::path file = folder / AnalyticsFile::kFileName;
    AnalyticsFile analytics(file);
    Analytics::Scope use(analytics);
    Analytics::Send("BuyPinkAk");
    // The writer is still open here, so the line cannot have been written out by closing the file.
    EXPECT_EQ(ReadLines(file).size(), 1u) << "a crash right after the event loses nothing";
}

TEST(AnalyticsFile, AFileThatCannotBeOpenedIsReportedOnceAndEventsOnlyLogged) {
    TempFolder folder;
    LogCapture log;
    // The parent folder does not exist, and the writer does not create it.
    AnalyticsFile analytics(folder / "missing folder" / AnalyticsFile::kFileName);
    EXPECT_FALSE(analytics.open());
    Analytics::Scope use(analytics);
    Analytics::Send("tutoral", {{"step_num", 1}});
    Analytics::Send("tutoral", {{"step_num", 2}});
    EXPECT_EQ(log.Count("cannot write"), 1);
    // The second event still reaches the log although the failure was reported only once.
    EXPECT_TRUE(log.Contains("step_num=2"));
}

TEST(AnalyticsJsonLine, FloatsThatJsonCannotHoldBecomeNullAndBadTextIsReplaced) {
    // JSON has no way to write infinity, and the bytes 0xff and 0xfe never occur in valid UTF-8.
    // The accept check below would reject the line if either were passed on as it is.
    const std::vector<AnalyticsParameter> parameters = {{"inf", std::numeric_limits<float>::infinity()},
                                                        {"bad", std::string_view("\xff\xfe")}};
    const std::string line = AnalyticsJsonLine("t", "e", parameters);
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_TRUE(nlohmann::json::parse(line)["parameters"]["inf"].is_null());
}

TEST(Analytics, WithoutABackendEventsGoToTheDebugLog) {
    LogCapture log;
    Analytics::Send("tutoral", {{"step_name", "WinLevel_2"}, {"step_num", 4}});
    // The log line is the event's name followed by key=value pairs in the order they were given.
    EXPECT_TRUE(log.Contains("tutoral step_name=WinLevel_2 step_num=4"));
}

TEST(RecordingAnalytics, KeepsEventsWithTypedParametersInOrder) {
    RecordingAnalytics recording;
    Analytics::Scope use(recording);
    Analytics::Send("tutoral", {{"step_name", "Unlock_Shotgun"}, {"step_num", 7}});
    Analytics::Send("rate", {{"share", 0.25f}});
    ASSERT_EQ(recording.events.size(), 2u);
    const auto& first = recording.events[0];
    EXPECT_EQ(first.name, "tutoral");
    ASSERT_NE(first.Find("step_name"), nullptr);
    // std::get throws if the variant holds another type, so these lines check that text, int and
    // float keep their types as well as their values.
    EXPECT_EQ(std::get<std::string>(*first.Find("step_name")), "Unlock_Shotgun");
    EXPECT_EQ(std::get<int32_t>(*first.Find("step_num")), 7);
    EXPECT_EQ(first.Find("missing"), nullptr);
    // 0.25 is exact in binary, so comparing for equality needs no tolerance.
    EXPECT_EQ(std::get<float>(*recording.events[1].Find("share")), 0.25f);
}

}  // namespace
}  // namespace rb
