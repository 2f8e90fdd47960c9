/*
 * Checks how saved values, statistics and settings travel from memory to the store and on to disk.
 * A savable value changes in memory with SetValue and reaches the store with Save, while the
 * Statistics and Settings setters write to the store directly. Most behaviour is checked on the
 * in-memory store of the fixture, by exact key and type. The last test uses a real file and opens
 * a second store on it to see what has been committed.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/economy/ResourceHandler.h"
#include "game/economy/SavableValues.h"
#include "game/economy/Settings.h"
#include "game/economy/Statistics.h"
#include "tests/game/economy/EconomyFixture.h"

namespace rb {
namespace {

using test::EconomyTest;
using Type = Enums::ResourceType;

using SavedValues = EconomyTest;

TEST_F(SavedValues, AFreshInstallReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(ResourceHandler::GetResourceCount(Type::Money), 0);
    // The defaults are not all zero or false: the level counts from 1 and vibration is on until it
    // is switched off.
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    EXPECT_TRUE(Settings::VibrationEnabled());
    BoolDataValueSavable unlocked("IsUnlockedPistol");
    IntDataValueSavable cards("UnlockedCardsAmountPistol");
    EXPECT_FALSE(unlocked.Value());
    EXPECT_EQ(cards.Value(), 0);
    EXPECT_FALSE(unlocked.HasSaving());
    EXPECT_EQ(store.size(), 0u) << "reading defaults must not create keys";
}

TEST_F(SavedValues, WritesLandUnderTheirExactStoreKeys) {
    ResourceHandler::AddResource(Type::Money, 25, true, Vector3{0.0f});
    BoolDataValueSavable unlocked("IsUnlocked" + std::string("Shotgun"));
    unlocked.SetValue(true);
    unlocked.Save();
    IntDataValueSavable cards("UnlockedCardsAmount" + std::string("Shotgun"));
    cards.SetValue(3);
    cards.Save();
    FloatDataValueSavable f("Speed");
    f.SetValue(1.5f);
    f.Save();
    StringDataValueSavable s("Name");
    s.SetValue("Ace");
    s.Save();
    Vector2IntDataValueSavable v("Cell");
    // The store has no vector type, so the two parts are saved as separate ints under an X key and
    // a Y key.
    v.SetValue({4, -2});
    v.Save();
    Statistics::SetPlayerLevel(4);
    Statistics::SetCurrentLevelIndex(3);
    Statistics::SetAllLevelsCompleted(true);
    Settings::SetVibrationEnabled(false);

    struct Case {
        const char* key;
        StoreValue value;
    };
    // These keys are the save format, so changing one would cut players off from their stored
    // progress. Flags are stored as the int 1 or 0.
    for (const Case& c : {Case{"IntDataValue Money", 25}, Case{"BoolDataValue IsUnlockedShotgun", 1},
                          Case{"IntDataValue UnlockedCardsAmountShotgun", 3}, Case{"FloatDataValue Speed", 1.5f},
                          Case{"StringDataValue Name", std::string("Ace")}, Case{"Vector2IntXDataValue Cell", 4},
                          Case{"Vector2IntYDataValue Cell", -2}, Case{"Level", 4}, Case{"CurrentLevelNumber", 3},
                          Case{"AllLevelsCompleted", 1}, Case{"Vibration", 0}}) {
        ASSERT_TRUE(store.HasKey(c.key)) << c.key;
        // Asserted before the typed read below, so a value saved with the wrong type is reported
        // as that and not as a wrong number.
        ASSERT_EQ(store.TypeOf(c.key), TypeOf(c.value)) << c.key;
        switch (TypeOf(c.value)) {
            case StoreType::Int: EXPECT_EQ(store.GetInt(c.key), std::get<int32_t>(c.value)) << c.key; break;
            // 1.5 has an exact binary form, so comparing floats for equality is sound here.
            case StoreType::Float: EXPECT_EQ(store.GetFloat(c.key), std::get<float>(c.value)) << c.key; break;
            case StoreType::String: EXPECT_EQ(store.GetString(c.key), std::get<std::string>(c.value)) << c.key; break;
        }
    }
    // Ten values make eleven keys, because the vector takes two.
    EXPECT_EQ(store.size(), 11u) << "no other keys";
    EXPECT_TRUE(unlocked.HasSaving());
    EXPECT_TRUE(v.HasSaving());
}

TEST_F(SavedValues, OnOffValuesAreOnOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool on;
    };
    // Only a stored 1 means on. Treating any nonzero number as true would turn 2 and -1 on, and
    // vibration must read them as off although its default is on.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        store.SetInt("BoolDataValue IsUnlockedRifle", c.stored);
        store.SetInt("AllLevelsCompleted", c.stored);
        store.SetInt("Vibration", c.stored);
        // A fresh object is needed for each case, since a savable value keeps what it has once
        // loaded.
        BoolDataValueSavable unlocked("IsUnlockedRifle");
        EXPECT_EQ(unlocked.Value(), c.on) << "weapon flag stored " << c.stored;
        EXPECT_EQ(Statistics::AllLevelsCompleted(), c.on) << "all levels stored " << c.stored;
        EXPECT_EQ(Settings::VibrationEnabled(), c.on) << "vibration stored " << c.stored;
    }
}

TEST_F(SavedValues, AssignmentsReadsAndSavesKeepTheNewestValue) {
    // The store holds 40 before each case; the steps run on a fresh saved value.
    enum Step { Read, Assign7, Save };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int read;    // what Value reads at the end
        int stored;  // what the store holds at the end
    };
    // Two cases are easy to break. Save on a value never read must keep the stored 40 and not
    // write a default of 0. A read after an assignment must return 7 and not load the 40 over it.
    // Where no Save follows the assignment, the store still holds 40.
    const Case cases[] = {
        {"assign then read", {Assign7, Read}, 7, 40},
        {"assign then save", {Assign7, Save}, 7, 7},
        {"save alone", {Save}, 40, 40},
        {"read then save", {Read, Save}, 40, 40},
        {"read, assign, save", {Read, Assign7, Save}, 7, 7},
        {"save, assign, read", {Save, Assign7, Read}, 7, 40},
    };
    for (const Case& c : cases) {
        store.SetInt("IntDataValue Gems", 40);
        IntDataValueSavable gems("Gems");
        for (Step step : c.steps) {
            if (step == Read) (void)gems.Value();
            if (step == Assign7) gems.SetValue(7);
            if (step == Save) gems.Save();
        }
        EXPECT_EQ(gems.Value(), c.read) << c.name;
        EXPECT_EQ(store.GetInt("IntDataValue Gems"), c.stored) << c.name;
    }
}

TEST_F(SavedValues, LoadsAndAssignmentsAnnounceTheNewValue) {
    store.SetInt("IntDataValue Gems", 40);
    IntDataValueSavable gems("Gems");
    std::vector<int> seen;
    // Subscribed before the first read, because that read loads the 40 and announces it; the
    // second read must stay silent.
    gems.OnChangeValue.Add(this, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(gems.Value(), 40);
    EXPECT_EQ(gems.Value(), 40) << "a second read does not load again";
    gems.SetValue(9);
    EXPECT_EQ(seen, (std::vector<int>{40, 9}));
}

// Level counters must outlive a killed game at once; money reaches the disk with the store's next
// commit. A second store opened on the same file sees only what was committed.
TEST(SavedValuesOnDisk, LevelCountersFlushAndMoneyDoesNot) {
    // The process id and the test name together keep the folder from being shared with another run
    // or test.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("rb_economy_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "store.db";
    {
        KeyValueStore store(file);
        // Without a working file the store could not show what reaches the disk, so the test stops
        // here.
        ASSERT_TRUE(store.persistent()) << store.warning();
        // From here to the end of the block the static economy classes read and write this store.
        SavedStore::Scope use(store);
        // This test has no fixture to do it, so balances left by earlier tests are dropped by
        // hand.
        ResourceHandler::ResetForTests();

        ResourceHandler::AddResource(Enums::ResourceType::Money, 50, true, Vector3{0.0f});
        Settings::SetVibrationEnabled(false);
        EXPECT_TRUE(store.HasPendingChanges()) << "money and the switch wait for the next commit";
        // Committing writes all pending changes, so the 50 and the vibration switch go to disk
        // with the level.
        Statistics::SetPlayerLevel(3);
        EXPECT_FALSE(store.HasPendingChanges()) << "the level write flushed everything";

        ResourceHandler::AddResource(Enums::ResourceType::Money, 5, true, Vector3{0.0f});
        Statistics::SetCurrentLevelIndex(2);
        // This last coin comes after the commit made by the level index, so it is still pending:
        // memory holds 56, the file 50 + 5 = 55.
        ResourceHandler::AddResource(Enums::ResourceType::Money, 1, true, Vector3{0.0f});
        EXPECT_TRUE(store.HasPendingChanges());
        {
            KeyValueStore reader(file);
            EXPECT_EQ(reader.GetInt("Level"), 3);
            EXPECT_EQ(reader.GetInt("CurrentLevelNumber"), 2);
            EXPECT_EQ(reader.GetInt("IntDataValue Money"), 55) << "the last add is not on disk yet";
        }
        // Done while the store is still open, so no later test starts with the balance cached
        // here.
        ResourceHandler::ResetForTests();
    }
    // The block above has ended, so the store on this file is closed before its folder is deleted.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rb
