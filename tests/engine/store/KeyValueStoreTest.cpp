/*
 * Checks KeyValueStore, which maps text keys to int, float or string values and can keep them in a
 * file, and SavedStore, the static front that passes calls to the store a scope has installed.
 * Sets and deletes change memory first and reach the file with a flush or when the store closes.
 * The tests therefore look from two sides: OnDisk opens a second store on the same file and sees
 * what is committed, while Reopen closes the live store, which commits, and loads it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"
#include "tests/engine/store/StoreFixtures.h"

namespace rb {
namespace {

using test::TempFileStore;

// One value of each kind, with the edges a careless encoding would get wrong.
struct Sample {
    // Also the key the sample is stored under, so labels must differ or one sample would overwrite
    // another.
    const char* label;
    StoreValue value;
};
// The explicit types choose which kind the StoreValue holds. The string with a zero byte passes
// its length, 12 (6 + 1 + 5), because building it from the literal alone would stop at the zero.
const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"zero int", int32_t{0}},
        {"negative int", int32_t{-17}},
        {"largest int", std::numeric_limits<int32_t>::max()},
        {"smallest int", std::numeric_limits<int32_t>::min()},
        {"float", 0.1f},
        {"negative float", -1234.5678f},
        {"tiny float", std::numeric_limits<float>::denorm_min()},
        {"huge float", std::numeric_limits<float>::max()},
        {"infinite float", std::numeric_limits<float>::infinity()},
        {"negative zero", -0.0f},
        {"empty string", std::string()},
        {"string", std::string("Pink AK")},
        {"string with quotes", std::string("it's \"mine\"; DROP TABLE kv; --")},
        {"non-ASCII string", std::string("Ракета 🚀 ロケット")},
        {"string with a zero byte", std::string("before\0after", 12)},
        {"long string", std::string(100000, 'x')},
    };
    return samples;
}

// Picks the setter from the kind the value holds. The last branch assumes a string: std::get would
// throw if StoreValue gained another kind that is not handled here.
void Put(KeyValueStore& store, const std::string& key, const StoreValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value))
        store.SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

// Reads back with the matching getter and a default that no sample uses.
StoreValue Read(const KeyValueStore& store, const std::string& key, StoreType type) {
    switch (type) {
        case StoreType::Int: return store.GetInt(key, 424242);
        case StoreType::Float: return store.GetFloat(key, 424242.0f);
        case StoreType::String: return store.GetString(key, "absent");
    }
    // Reached only by a type outside the three cases; it keeps the function returning a value on
    // every path.
    return {};
}

// Stricter than == for floats: 0.0f == -0.0f is true, so the sign bits are compared too. A NaN
// never matches, not even itself, which is why it cannot be one of the samples and has its own
// test.
bool SameBits(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    // The kinds are known to be equal here, so b holds a float whenever a does and std::get cannot
    // throw.
    if (const auto* f = std::get_if<float>(&a)) return std::signbit(*f) == std::signbit(std::get<float>(b)) && *f == std::get<float>(b);
    return a == b;
}

TEST(KeyValueStore, AbsentKeysReadAsTheGivenDefault) {
    KeyValueStore store;
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_EQ(store.GetInt("Level"), 0);
    EXPECT_EQ(store.GetFloat("Volume", 0.75f), 0.75f);
    EXPECT_EQ(store.GetFloat("Volume"), 0.0f);
    EXPECT_EQ(store.GetString("Name", "player"), "player");
    EXPECT_EQ(store.GetString("Name"), "");
    // A default of 0 looks just like a stored 0, so absence has to be checked through HasKey and
    // TypeOf.
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_FALSE(store.TypeOf("Level").has_value());
}

TEST(KeyValueStore, EveryKindOfValueRoundTripsInMemoryAndThroughTheFile) {
    TempFileStore file;
    KeyValueStore memory;
    for (const Sample& s : Samples()) {
        Put(memory, s.label, s.value);
        Put(file.store(), s.label, s.value);
    }
    // Reopen destroys the previous KeyValueStore, so a reference taken before the call is dead;
    // use the one it returns.
    KeyValueStore& reopened = file.Reopen();
    for (const Sample& s : Samples()) {
        const StoreType type = TypeOf(s.value);
        EXPECT_TRUE(SameBits(Read(memory, s.label, type), s.value)) << s.label << " in memory";
        EXPECT_TRUE(SameBits(Read(reopened, s.label, type), s.value)) << s.label << " after reopening";
        EXPECT_EQ(reopened.TypeOf(s.label), type) << s.label;
    }
}

TEST(KeyValueStore, NotANumberSurvivesTheFile) {
    TempFileStore file;
    file.store().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // SQLite turns a NaN bound as a double into NULL, so this value needs care on its way to the
    // file. The default is an ordinary number, so a lost NaN would show.
    EXPECT_TRUE(std::isnan(file.Reopen().GetFloat("nan", 1.0f)));
}

TEST(KeyValueStore, AKeyAskedForAsAnotherTypeReadsAsTheDefault) {
    TempFileStore file;
    file.store().SetInt("int", 3);
    file.store().SetFloat("float", 2.5f);
    file.store().SetString("string", "7");
    // Run on the live store and again after reopening, because a type can be right in memory and
    // still get lost in the file.
    const auto check = [](const KeyValueStore& store, const char* when) {
        EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f) << when;
        EXPECT_EQ(store.GetString("int", "d"), "d") << when;
        EXPECT_EQ(store.GetInt("float", -1), -1) << when;
        EXPECT_EQ(store.GetString("float", "d"), "d") << when;
        EXPECT_EQ(store.GetInt("string", -1), -1) << when << ": a text holding digits is still a text";
        EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f) << when;
        EXPECT_TRUE(store.HasKey("string")) << when;
    };
    check(file.store(), "in memory");
    check(file.Reopen(), "after reopening");
}

TEST(KeyValueStore, ASetReplacesTheTypeAsWellAsTheValue) {
    TempFileStore file;
    file.store().SetInt("Vibration", 1);
    // Puts the int row on disk first, so the next commit has to replace an existing row, its type
    // included.
    file.store().Flush();
    file.store().SetString("Vibration", "on");
    KeyValueStore& reopened = file.Reopen();
    EXPECT_EQ(reopened.TypeOf("Vibration"), StoreType::String);
    EXPECT_EQ(reopened.GetString("Vibration"), "on");
    EXPECT_EQ(reopened.GetInt("Vibration", 9), 9);
}

TEST(KeyValueStore, KeysWithQuotesSpacesAndAnyTextAreKeptApart) {
    // A key cut at its zero byte would become "zero" and collide with the entry after it. The
    // explicit length 9 (4 + 1 + 4) keeps the byte in the key.
    const std::vector<std::string> keys = {
        "IntDataValue Money",
        "IntDataValue Money ",  // a trailing space is a different key
        " IntDataValue Money",
        "it's",
        "say \"hi\"",
        "'; DELETE FROM kv; --",
        "Robert'); DROP TABLE kv;--",
        "%s %d {} ?1 :name @x $y",
        "BoolDataValue IsUnlockedКалашников",
        "日本語のキー",
        "emoji 🚗💥",
        "",
        std::string("zero\0byte", 9),
        std::string("zero"),
        "line\nbreak\ttab",
    };
    TempFileStore file;
    // Key number i gets the value i + 100, so a mix-up shows which key was read instead, and no
    // value equals the default -1 used below.
    for (size_t i = 0; i < keys.size(); ++i) file.store().SetInt(keys[i], static_cast<int32_t>(i + 100));
    KeyValueStore& reopened = file.Reopen();
    // Fewer than 15 entries would mean that two keys were folded into one, for example by trimming
    // spaces.
    EXPECT_EQ(reopened.size(), keys.size()) << "every key is its own row";
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reopened.GetInt(keys[i], -1), static_cast<int32_t>(i + 100)) << "key #" << i << " [" << keys[i] << "]";

    reopened.DeleteKey("it's");
    // Pasted into SQL text, this key would close the quoted literal and empty the whole table. The
    // size check after reopening, 15 - 2 = 13, would catch that.
    reopened.DeleteKey("'; DELETE FROM kv; --");
    KeyValueStore& again = file.Reopen();
    EXPECT_FALSE(again.HasKey("it's"));
    EXPECT_FALSE(again.HasKey("'; DELETE FROM kv; --"));
    EXPECT_EQ(again.size(), keys.size() - 2) << "deleting a key with SQL in it deletes only that key";
}

TEST(KeyValueStore, ValuesReachTheFileOnlyWhenFlushed) {
    TempFileStore file;
    file.store().SetInt("Level", 5);
    file.store().SetString("Name", "rider");
    EXPECT_TRUE(file.store().HasPendingChanges());
    // OnDisk builds a new store for each call, so it reads the file as it is at this moment and
    // shares no memory with file.store().
    EXPECT_FALSE(file.OnDisk()->HasKey("Level")) << "a set stays in memory";

    EXPECT_TRUE(file.store().Flush());
    EXPECT_FALSE(file.store().HasPendingChanges());
    auto disk = file.OnDisk();
    EXPECT_EQ(disk->GetInt("Level"), 5);
    EXPECT_EQ(disk->GetString("Name"), "rider");

    file.store().SetInt("Level", 6);
    EXPECT_EQ(file.OnDisk()->GetInt("Level"), 5) << "the change after the flush is still pending";
}

TEST(KeyValueStore, DeletesReachTheFileWithTheNextFlush) {
    TempFileStore file;
    for (const char* key : {"a", "b", "c"}) file.store().SetInt(key, 1);
    file.store().Flush();

    file.store().DeleteKey("b");
    EXPECT_TRUE(file.OnDisk()->HasKey("b")) << "not yet flushed";
    file.store().Flush();
    EXPECT_FALSE(file.OnDisk()->HasKey("b"));
    EXPECT_TRUE(file.OnDisk()->HasKey("a"));

    file.store().DeleteAll();
    file.store().SetInt("after", 2);  // a set after DeleteAll survives it
    // The keys a and c are already gone from memory although the file keeps them until the flush,
    // so the size counts just the new key.
    EXPECT_EQ(file.store().size(), 1u);
    file.store().Flush();
    auto disk = file.OnDisk();
    EXPECT_EQ(disk->size(), 1u);
    EXPECT_EQ(disk->GetInt("after"), 2);
}

TEST(KeyValueStore, TheLastChangeOfAKeyBeforeAFlushIsTheOneSaved) {
    struct Case {
        const char* name;
        void (*change)(KeyValueStore&);
        std::optional<int32_t> saved;  // "k" on disk afterwards
        // Whether the key "other", which no case touches by name, is still on disk; false where
        // DeleteAll is part of the change.
        bool otherKept;
    };
    // Each case starts with k = 1 and other = 5 on disk. For "delete all, then set" the flush must
    // clear the old rows before it writes k = 2; the other way round the new k would be erased
    // with them.
    const Case cases[] = {
        {"set, then delete", [](KeyValueStore& s) { s.SetInt("k", 2); s.DeleteKey("k"); }, std::nullopt, true},
        {"delete, then set", [](KeyValueStore& s) { s.DeleteKey("k"); s.SetInt("k", 2); }, 2, true},
        {"delete all, then set", [](KeyValueStore& s) { s.DeleteAll(); s.SetInt("k", 2); }, 2, false},
        {"set, then delete all", [](KeyValueStore& s) { s.SetInt("k", 2); s.DeleteAll(); }, std::nullopt, false},
        {"set back to the saved value", [](KeyValueStore& s) { s.SetInt("k", 2); s.SetInt("k", 1); }, 1, true},
    };
    for (const Case& c : cases) {
        TempFileStore file;
        file.store().SetInt("k", 1);
        file.store().SetInt("other", 5);
        file.store().Flush();
        c.change(file.store());
        // Flush has to succeed in each case, including the last, where the net change is nothing.
        EXPECT_TRUE(file.store().Flush()) << c.name;
        auto disk = file.OnDisk();
        // An absent key becomes nullopt, because GetInt alone would return 0 and hide the
        // difference from a stored 0.
        EXPECT_EQ(disk->HasKey("k") ? std::optional<int32_t>(disk->GetInt("k")) : std::nullopt, c.saved) << c.name;
        EXPECT_EQ(disk->HasKey("other"), c.otherKept) << c.name;
    }
}

TEST(KeyValueStore, NegativeZeroIsAChangeFromZero) {
    TempFileStore file;
    file.store().SetFloat("f", 0.0f);
    file.store().Flush();
    // The two zeros compare equal with ==, so a store that skipped unchanged values by that test
    // would drop this set and keep the positive zero.
    file.store().SetFloat("f", -0.0f);
    EXPECT_TRUE(file.store().HasPendingChanges());
    EXPECT_TRUE(std::signbit(file.Reopen().GetFloat("f", 1.0f)));
}

TEST(KeyValueStore, ClosingTheStoreCommitsWhatIsPending) {
    TempFileStore file;
    file.store().SetInt("CurrentLevelNumber", 3);
    // There is no Flush here: the commit has to come from the destructor that Reopen runs on the
    // old store.
    EXPECT_EQ(file.Reopen().GetInt("CurrentLevelNumber"), 3);
}

TEST(KeyValueStore, SettingAnUnchangedValueLeavesNothingPending) {
    TempFileStore file;
    file.store().SetInt("Money", 10);
    file.store().Flush();
    // Type and value both match what is saved, so the store must see that there is nothing to
    // write.
    file.store().SetInt("Money", 10);
    EXPECT_FALSE(file.store().HasPendingChanges());
    file.store().SetFloat("Money", 10.0f);
    EXPECT_TRUE(file.store().HasPendingChanges()) << "same number, other type: a real change";
}

TEST(KeyValueStore, EntriesComeSortedByKey) {
    KeyValueStore store;
    for (const char* key : {"b", "a", "B", "é", "ab"}) store.SetInt(key, 1);
    std::vector<std::string> keys;
    for (const StoreEntry& e : store.Entries()) keys.push_back(e.key);
    // The order is by unsigned bytes: "B" (0x42) comes before "a" (0x61), "a" before the longer
    // "ab", and "é" last because its UTF-8 form starts with 0xC3. A sort by locale or without
    // regard to case would fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "é"}));
}

TEST(SavedStore, ReachesTheInstalledStoreAndFallsBackToMemoryWithout) {
    SavedStore::SetInt("loose", 1);  // no store installed: memory, and no crash
    EXPECT_EQ(SavedStore::GetInt("loose"), 1);
    {
        KeyValueStore mine;
        SavedStore::Scope use(mine);
        EXPECT_FALSE(SavedStore::HasKey("loose")) << "the installed store is a different one";
        SavedStore::SetInt("Level", 2);
        SavedStore::SetFloat("Volume", 0.5f);
        SavedStore::SetString("Name", "rider");
        EXPECT_EQ(mine.GetInt("Level"), 2);
        EXPECT_EQ(SavedStore::GetFloat("Volume"), 0.5f);
        EXPECT_EQ(SavedStore::GetString("Name"), "rider");
        SavedStore::DeleteKey("Level");
        EXPECT_FALSE(mine.HasKey("Level"));
        SavedStore::DeleteAll();
        EXPECT_EQ(mine.size(), 0u);
    }
    EXPECT_EQ(SavedStore::GetInt("loose"), 1) << "leaving the scope restores the previous store";
    // The fallback store outlives this test, so "loose" is removed lest it turn up in a later test
    // of the same process.
    SavedStore::DeleteAll();
}

TEST(SavedStore, SaveWritesTheInstalledStoreToDisk) {
    TempFileStore file;  // installs itself
    SavedStore::SetInt("Level", 8);
    EXPECT_FALSE(file.OnDisk()->HasKey("Level"));
    // Does for the installed store what Flush does for a store at hand; without it the value would
    // wait for the store to close.
    SavedStore::Save();
    EXPECT_EQ(file.OnDisk()->GetInt("Level"), 8);
}

}  // namespace
}  // namespace rb
