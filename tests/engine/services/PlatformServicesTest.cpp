/*
 * Checks that a PlatformServices object, while it lives, stands behind the static SavedStore,
 * Analytics and Haptics calls, and that its end gives back the earlier store and haptics. The
 * options choose the data folder and, if wanted, a separate store file. Two tests make their calls
 * inside an inner block and read the files after it, because pending store values are committed
 * when the services are destroyed. The last one blocks the data folder to reach the fallback to
 * memory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsFile.h"
#include "engine/services/PlatformServices.h"
#include "tests/engine/store/StoreFixtures.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(PlatformServices, InstallsTheStoreAndAnalyticsOfTheDataFolderAndPutsBackWhatWasThere) {
    TempFolder folder;
    const fs::path data = folder / "data";
    RecordingHaptics earlierHaptics;
    Haptics::Scope useEarlier(earlierHaptics);
    // Whatever store is current now is remembered by address, so the test does not depend on which
    // one it is.
    KeyValueStore& before = SavedStore::Current();
    {
        PlatformOptions options;
        options.dataFolder = data;
        PlatformServices services(options);
        EXPECT_EQ(&SavedStore::Current(), &services.store());
        EXPECT_TRUE(services.store().persistent());
        EXPECT_EQ(services.store().path(), data / KeyValueStore::kFileName);
        SavedStore::SetInt("Level", 2);
        Analytics::Send("tutoral", {{"step_num", 0}});
        Haptics::Play("Selection");
        Advertising::ShowInterstitial("Next Level");
    }
    EXPECT_EQ(&SavedStore::Current(), &before);
    EXPECT_EQ(&Haptics::Current(), &earlierHaptics);
    EXPECT_TRUE(earlierHaptics.played.empty()) << "the run's own haptics got the pulse";
    // This is a new store opened after the services are gone, so the value can only come from the
    // file.
    EXPECT_EQ(KeyValueStore(data / KeyValueStore::kFileName).GetInt("Level"), 2) << "committed on the way out";
    std::ifstream analytics(data / AnalyticsFile::kFileName);
    std::string line;
    // The file holds one JSON object per line, and the event sent above is the first, so its
    // parameters are on the first line.
    ASSERT_TRUE(std::getline(analytics, line));
    EXPECT_EQ(nlohmann::json::parse(line)["parameters"]["step_num"], 0);
}

TEST(PlatformServices, AStoreFileOfItsOwnOverridesOnlyTheStore) {
    TempFolder folder;
    const fs::path elsewhere = folder / "saves" / "mine.db";
    {
        PlatformOptions options;
        options.dataFolder = folder / "data";
        options.storeFile = elsewhere;
        PlatformServices services(options);
        EXPECT_EQ(services.store().path(), elsewhere);
        SavedStore::SetString("Name", "rider");
    }
    EXPECT_EQ(KeyValueStore(elsewhere).GetString("Name"), "rider");
    // Analytics still go to the data folder, so a missing store file there shows that storeFile
    // replaces the default path and does not add a second store.
    EXPECT_FALSE(fs::exists(folder / "data" / KeyValueStore::kFileName));
    EXPECT_TRUE(fs::exists(folder / "data" / AnalyticsFile::kFileName));
}

TEST(PlatformServices, AnUnwritableDataFolderRunsOnMemoryWithAVisibleWarning) {
    TempFolder folder;
    { std::ofstream(folder / "data") << "a file, not a folder"; }
    LogCapture log;
    PlatformOptions options;
    // The path names a plain file, so making the folder fails for root as well, which permissions
    // alone would not achieve.
    options.dataFolder = folder / "data";
    PlatformServices services(options);
    EXPECT_FALSE(services.store().persistent());
    EXPECT_NE(services.store().warning(), "");
    bool warned = false;
    // One and the same line must be a warning and mention memory; two separate lines would not
    // count.
    for (const auto& l : log.Lines()) warned |= l.level == spdlog::level::warn && l.text.find("memory") != std::string::npos;
    EXPECT_TRUE(warned);
    SavedStore::SetInt("Level", 3);
    EXPECT_EQ(SavedStore::GetInt("Level"), 3);
}

}  // namespace
}  // namespace rb
