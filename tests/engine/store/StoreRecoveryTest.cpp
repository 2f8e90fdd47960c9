/*
 * Checks what KeyValueStore does when its file cannot be used as it stands. A damaged, foreign or
 * newer file is moved aside unchanged and a fresh store opens in its place. A sound file that
 * cannot be written, because of a lock or folder permissions, stays where it is; the store reads
 * it and goes on in memory. The tests prepare such files as raw bytes or through SQLite, open a
 * store and compare its reports with what is left on disk.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreFixtures.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// A file that cannot be opened gives an empty string, just as an empty file does, so comparing the
// results alone does not prove that a file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Old content is dropped first, so shorter bytes leave no tail behind. The stream closes on
// return, and the next reader finds everything written.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Each number from
// the generator supplies one byte, its lowest eight bits.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Runs fixed SQL on a file straight through SQLite, the way another program would.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocated the message, so SQLite must free it. After a success the pointer is null,
    // which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store with enough rows to span many pages, so that damage lands inside the table.
void WriteBigStore(const fs::path& file) {
    // The values alone take 400 * 200 = 80000 bytes, about 20 pages of 4096 bytes, so both
    // overwriting pages near the start and cutting the file in half hit stored data.
    KeyValueStore store(file);
    for (int i = 0; i < 400; ++i) store.SetString("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

// Matches by the start of the name, so the tests do not depend on what follows ".broken-". The
// directory is listed in no fixed order, so callers compare a single entry or just the count.
std::vector<fs::path> BrokenCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(std::string(KeyValueStore::kFileName) + ".broken-"))
            found.push_back(entry.path());
    return found;
}

struct BrokenCase {
    const char* name;
    // Puts the unusable file at the given path, in a folder that is still empty.
    std::function<void(const fs::path&)> make;
};

TEST(StoreRecovery, AnUnusableFileIsMovedAsideIntactAndAFreshStoreOpens) {
    const std::vector<BrokenCase> cases = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 7)); }},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "Level=3\nMoney=100\n"); }},
        {"damaged pages",
         [](const fs::path& f) {
             WriteBigStore(f);
             std::string bytes = ReadBytes(f);
             // The noise covers bytes 8192 to 24575. A file longer than 32768 bytes makes sure
             // that replace overwrites old bytes and does not lengthen the file.
             ASSERT_GT(bytes.size(), 8u * 4096u);
             const std::string noise = RandomBytes(4 * 4096, 11);
             // The first 8192 bytes, with the SQLite header, stay as they were, so the file still
             // looks like a database and the damage shows only further in.
             bytes.replace(2 * 4096, noise.size(), noise);
             WriteBytes(f, bytes);
         }},
        {"cut short",
         [](const fs::path& f) {
             WriteBigStore(f);
             // The header still states the old number of pages, so the file is now shorter than it
             // claims to be.
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"a newer format",
         [](const fs::path& f) {
             { KeyValueStore(f).SetInt("Level", 3); }
             // SQLite keeps user_version for the application and gives it no meaning of its own,
             // so the file is sound to SQLite and it is the store that must turn it down.
             Sql(f, "PRAGMA user_version = 99");
         }},
        {"a newer database file format",
         [](const fs::path& f) {
             { KeyValueStore(f).SetInt("Level", 3); }
             std::string bytes = ReadBytes(f);
             // SQLite would open such a file read-only. That must count as an unusable file here
             // and not be mistaken for a folder without write permission.
             bytes[18] = 3;  // the file format's write version: this SQLite only reads it
             WriteBytes(f, bytes);
         }},
        {"another program's database", [](const fs::path& f) { Sql(f, "CREATE TABLE scores (name TEXT, points INT)"); }},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / KeyValueStore::kFileName;
        c.make(file);
        // Taken before the store opens, since the file at this path is a different one afterwards.
        const std::string original = ReadBytes(file);

        LogCapture log;
        {
            KeyValueStore store(file);
            EXPECT_TRUE(store.persistent()) << "a fresh file replaces the broken one";
            EXPECT_EQ(store.size(), 0u);
            EXPECT_NE(store.warning(), "");
            EXPECT_TRUE(log.Contains("moved aside")) << "the player is told";
            ASSERT_FALSE(store.movedAside().empty());
            EXPECT_EQ(BrokenCopies(folder.path()), std::vector<fs::path>{store.movedAside()});
            EXPECT_EQ(ReadBytes(store.movedAside()), original) << "the old file is kept byte for byte";
            // Committed when the store closes at the end of this block; the reopened store below
            // reads it.
            store.SetInt("Level", 2);
        }
        log.Clear();
        KeyValueStore reopened(file);
        EXPECT_EQ(reopened.GetInt("Level"), 2) << "the fresh store saves";
        EXPECT_TRUE(reopened.movedAside().empty());
        EXPECT_EQ(reopened.warning(), "");
        // Still one copy: the second opening accepted the fresh file and moved nothing.
        EXPECT_EQ(BrokenCopies(folder.path()).size(), 1u);
    }
}

TEST(StoreRecovery, AnEmptyFileIsAFreshStoreNotABrokenOne) {
    TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    // To SQLite a file of zero length is a valid empty database, so there is nothing worth keeping
    // aside.
    WriteBytes(file, "");
    KeyValueStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.movedAside().empty());
    EXPECT_EQ(store.warning(), "");
}

TEST(StoreRecovery, TwoBrokenFilesInOneSecondAreBothKept) {
    TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    WriteBytes(file, "first");
    // The store is a temporary that closes at the end of the statement, so its path is copied into
    // a variable and not kept as a reference.
    fs::path first = KeyValueStore(file).movedAside();
    // Removes the fresh database that took the place of the first broken file.
    fs::remove(file);
    WriteBytes(file, "second");
    fs::path second = KeyValueStore(file).movedAside();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The two moves follow each other at once, so a name built from the time in seconds alone
    // could repeat and the second file would replace the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadBytes(first), "first");
    EXPECT_EQ(ReadBytes(second), "second");
}

TEST(StoreRecovery, AFolderThatCannotBeMadeGivesAStoreInMemoryWithAWarning) {
    TempFolder folder;
    // No folder can be made below a plain file, whoever runs the test, so this case needs no
    // change of permissions or user.
    WriteBytes(folder / "not-a-folder", "a file where the data folder should be");
    const fs::path file = folder / "not-a-folder" / KeyValueStore::kFileName;

    LogCapture log;
    KeyValueStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_NE(store.warning().find("memory"), std::string::npos) << store.warning();
    EXPECT_EQ(log.Count("memory"), 1) << "warned once, at start";
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetInt("Level"), 4) << "the game still runs on it";
    // With no file behind the store there is nothing that could fail to be written, so a flush
    // counts as done.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(folder / "not-a-folder"), "a file where the data folder should be");
}

// A player whose data folder has become read-only: the store reads what is saved, warns, and goes
// on in memory; the file stays where it is.
void OpenAStoreInAFolderThatCannotBeWritten(const fs::path& folder) {
    const fs::path data = folder / "data";
    const fs::path file = data / KeyValueStore::kFileName;
    { KeyValueStore(file).SetInt("Level", 6); }
    // The file can still be opened and read, but nothing new can be created beside it, and SQLite
    // needs a journal there to commit.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);

    KeyValueStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_NE(store.warning(), "");
    EXPECT_TRUE(store.movedAside().empty()) << "a readable file is never moved";
    EXPECT_EQ(store.GetInt("Level"), 6);
    // Without the write permission back, TempFolder could not delete the file inside this folder.
    fs::permissions(data, fs::perms::owner_all);
}

// Permissions do not bind root, and CI runs as root: there the case runs in a child process that
// gives root up for good before it starts.
constexpr uid_t kUnprivileged = 65534;  // the kernel's overflow id, "nobody"
// Exit codes of the child, kept apart from 0 (passed) and 1 (failed) so that the parent can tell a
// skip from a failure.
constexpr int kCannotDropRoot = 77;
// Root was given up, but the temporary folder is closed to the new user, for example because a
// folder above it is.
constexpr int kFolderOutOfReach = 78;
constexpr int kEscapedException = 79;

// Becomes `kUnprivileged` in every id, with no extra groups; false when the system refuses.
bool DropRootForGood() {
    // The order matters: groups, then the group id, then the user id, because without root the
    // process may no longer change the first two. The calls set the real, effective and saved ids
    // together, so none of them remains root.
    if (setgroups(0, nullptr) != 0 || setresgid(kUnprivileged, kUnprivileged, kUnprivileged) != 0 ||
        setresuid(kUnprivileged, kUnprivileged, kUnprivileged) != 0)
        return false;
    // Here the call is meant to fail. If it worked, permissions might still not bind the process
    // and the scenario would prove nothing.
    if (setresuid(0, 0, 0) == 0) return false;  // root must not be one call away
    // A changed uid hides /proc/self from the process itself; the sanitisers read it.
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    return true;
}

// Runs `scenario` (its own EXPECTs, printed by the child) in `folder`, as the unprivileged user.
void RunWithoutRoot(const fs::path& folder, void (*scenario)(const fs::path&)) {
    // Done by the parent while it is still root: the scenario has to create files in this folder,
    // and the child could not take it over once root is gone.
    ASSERT_EQ(chown(folder.c_str(), kUnprivileged, kUnprivileged), 0) << "cannot hand " << folder << " over";
    // Text still waiting in the stdio buffers would be copied by the fork and printed twice.
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "cannot fork";
    if (child == 0) {
        int code = kCannotDropRoot;
        // The code is moved on as each step succeeds, so at the end it names the step that stopped
        // the child.
        if (DropRootForGood()) {
            code = kFolderOutOfReach;
            // access judges by the real user id, which DropRootForGood has changed along with the
            // effective one.
            if (access(folder.c_str(), R_OK | W_OK | X_OK) == 0) {
                try {
                    scenario(folder);
                    // Failures are recorded in the child's own copy of the test state, which the
                    // parent cannot see, so the exit code carries the result across.
                    code = ::testing::Test::HasFailure() ? 1 : 0;
                } catch (...) {
                    code = kEscapedException;
                }
            }
        }
        fflush(nullptr);
        // Leaves without running destructors or exit handlers, so the child neither deletes the
        // folder the parent still uses nor goes on with other tests. It does not flush stdio
        // either, hence the fflush just before.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit, so death by a signal is ruled out
    // first.
    ASSERT_FALSE(WIFSIGNALED(status)) << "the store crashed: signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    // GTEST_SKIP and FAIL return from the function, so no case runs on into the next.
    switch (WEXITSTATUS(status)) {
        case 0: break;
        case kCannotDropRoot: GTEST_SKIP() << "this system does not let a test give root up (setresuid)";
        case kFolderOutOfReach: GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder " << folder;
        case kEscapedException: FAIL() << "an exception escaped the store";
        default: FAIL() << "the case failed as an unprivileged user (its failures are printed above)";
    }
}

TEST(StoreRecovery, AFolderThatCannotBeWrittenKeepsWhatItCouldReadInMemory) {
    TempFolder folder;
    if (geteuid() != 0) OpenAStoreInAFolderThatCannotBeWritten(folder.path());
    else RunWithoutRoot(folder.path(), &OpenAStoreInAFolderThatCannotBeWritten);
}

TEST(StoreRecovery, AFileHeldByAnotherProgramIsLeftAloneAndStillRead) {
    TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    { KeyValueStore(file).SetInt("Money", 250); }
    const std::string before = ReadBytes(file);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The lock is taken without changing a page, so others can still read the file and its bytes
    // can be compared with the earlier copy afterwards.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock
    {
        KeyValueStore store(file);
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.movedAside().empty()) << "a locked file is not a broken one";
        EXPECT_EQ(store.GetInt("Money"), 250);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(ReadBytes(file), before);
    // Once the lock is gone the saved value is still there to be read.
    EXPECT_EQ(KeyValueStore(file).GetInt("Money"), 250);
}

TEST(StoreRecovery, RowsOfAnUnknownKindAreSkippedAndKept) {
    TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    { KeyValueStore(file).SetInt("Level", 2); }
    // The first row has a type name the store does not read, and the second claims to be an int
    // but holds text. Both fit the table, so they have to be turned down one by one and not as a
    // broken file.
    Sql(file, "INSERT INTO kv (key, type, value) VALUES ('odd', 'blob', x'00ff'), ('mislabelled', 'int', 'text')");

    LogCapture log;
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("Level"), 2);
        EXPECT_FALSE(store.HasKey("odd"));
        EXPECT_EQ(store.GetInt("mislabelled", -1), -1);
        EXPECT_TRUE(log.Contains("2 entries")) << "the skipped rows are reported";
        // Committed at the end of the block. The commit must write just what changed: rewriting
        // the table from memory would lose the two rows that were never loaded.
        store.SetInt("Level", 3);
    }
    // Counted through SQLite itself, because a store would leave out the rows it skips. The three
    // are Level, odd and mislabelled.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 3) << "saving other keys leaves the odd rows in the file";
    sqlite3_finalize(count);
    sqlite3_close(db);
}

}  // namespace
}  // namespace rb
