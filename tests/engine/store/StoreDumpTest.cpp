/*
 * Checks DumpStore, which writes the entries of a store file to a stream as JSON, one object per
 * line in key order, and returns an error text or nullopt. Tests call it directly on files in a
 * temporary folder, and the last one runs the game's own command and reads its output through a
 * pipe. Both ways are held against the same sample store and expected lines. A dump must also
 * leave the disk as it was, so a missing file is not created and a broken one is not moved.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreDump.h"
#include "tests/engine/store/StoreFixtures.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The store is local, so it commits and closes on return and callers find the entries on disk. The
// keys are set out of order, so a sorted dump cannot come from the order of the sets.
void WriteSampleStore(const fs::path& file) {
    KeyValueStore store(file);
    store.SetInt("Level", 3);
    store.SetInt("IntDataValue Money", -20);
    store.SetFloat("Volume", 0.1f);
    store.SetFloat("Broken float", std::numeric_limits<float>::infinity());
    store.SetString("Name", "say \"hi\"\n");
    store.SetString("Город", "Москва");
}

// getline gives no extra empty line for a final newline, so a dump that ends in one yields exactly
// one item per entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void ExpectSampleDump(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    // On a wrong count this returns before lines[5] could be read out of range. It leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(lines.size(), 6u) << text;
    // JSON has no number for infinity, so the value is written as a string while the type still
    // says float.
    EXPECT_EQ(lines[0], R"({"key": "Broken float", "type": "float", "value": "inf"})");
    EXPECT_EQ(lines[1], R"({"key": "IntDataValue Money", "type": "int", "value": -20})");
    EXPECT_EQ(lines[2], R"({"key": "Level", "type": "int", "value": 3})");
    EXPECT_EQ(lines[3], R"({"key": "Name", "type": "string", "value": "say \"hi\"\n"})");
    // Widened to double, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(lines[4], R"({"key": "Volume", "type": "float", "value": 0.1})") << "floats print as short as they read back";
    // Parsed instead of compared as text, so the letters may be written either as plain UTF-8 or
    // as JSON escapes.
    const auto city = nlohmann::json::parse(lines[5]);
    EXPECT_EQ(city["key"], "Город");
    EXPECT_EQ(city["value"], "Москва");
    for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST(StoreDump, PrintsEveryEntryAsOneJsonObjectPerLineSortedByKey) {
    TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    WriteSampleStore(file);
    std::ostringstream out;
    EXPECT_EQ(DumpStore(file, out), std::nullopt);
    ExpectSampleDump(out.str());
}

TEST(StoreDump, AnOutputThatCannotBeWrittenIsAFailureNotADump) {
    TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    WriteSampleStore(file);
    std::ostringstream out;
    out.setstate(std::ios::badbit);  // as a full disk or a closed pipe leaves it
    const auto error = DumpStore(file, out);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("cannot write"), std::string::npos) << *error;
}

TEST(StoreDump, AMissingFilePrintsNothingAndCreatesNothing) {
    TempFolder folder;
    std::ostringstream out;
    // A missing file counts as an empty store and not as an error: the result is nullopt and the
    // output stays empty.
    EXPECT_EQ(DumpStore(folder / "nowhere" / KeyValueStore::kFileName, out), std::nullopt);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST(StoreDump, ABrokenFileIsReportedAndLeftWhereItIs) {
    TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    { std::ofstream(file) << "not a database, just words"; }
    std::ostringstream out;
    const auto error = DumpStore(file, out);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(fs::exists(file));
    // The one entry is the broken file itself, so a renamed copy or a new file beside it would
    // fail the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "nothing moved";
}

TEST(StoreDump, TextThatIsNotUtf8StillPrintsAsValidJson) {
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is cut off
    // here. Copied unchanged, either would make the line invalid JSON.
    const std::string line = StoreEntryJson({"bad \xff key", std::string("\xc3")});
    EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

// The command players and tests use: `roadblaze --data DIR --dump-store`. Runs when the test is
// given the game's path (its CTest entry does that), and is skipped otherwise.
TEST(StoreDump, TheGameCommandPrintsTheStoreOfItsDataFolder) {
    const char* game = std::getenv("RB_ROADBLAZE");
    if (!game || !*game) GTEST_SKIP() << "RB_ROADBLAZE is not set";
    TempFolder folder;
    WriteSampleStore(folder / KeyValueStore::kFileName);
    // The single quotes keep a path with spaces together as one argument for the shell that popen
    // starts.
    const std::string command = "'" + std::string(game) + "' --data '" + folder.path().string() + "' --dump-store";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    // fread may deliver less than a full buffer, so the loop runs until it returns 0 and appends
    // just the n bytes read.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "the command exits cleanly";
    ExpectSampleDump(text);

    const fs::path other = folder / "elsewhere.db";
    { KeyValueStore(other).SetInt("only here", 1); }
    // The --data folder with the sample entries is still given, so ignoring --store would show as
    // six lines instead of one.
    const std::string withStore = command + " --store '" + other.string() + "'";
    pipe = popen(withStore.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    text.clear();
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(text, "{\"key\": \"only here\", \"type\": \"int\", \"value\": 1}\n") << "--store picks the file";
}

}  // namespace
}  // namespace rb
