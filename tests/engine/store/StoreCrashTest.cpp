#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreFixtures.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerFlush = 20;
constexpr int kMaxRounds = 100000;  // a child left alone stops by itself
constexpr int kPollTimeoutMs = 10000;

std::string NoteKey(int round, int k) { return "note " + std::to_string(round) + "/" + std::to_string(k); }
std::string NoteText(int round, int k) { return std::string(64 + k, static_cast<char>('a' + (round + k) % 26)); }

// The child: round after round, sets a counter and a batch of notes, flushes, then tells the
// parent which round is safely on disk. It never stops by itself before the parent kills it.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int firstRound, int reportFd) {
    KeyValueStore store(file);
    for (int round = firstRound; round < firstRound + kMaxRounds; ++round) {
        store.SetInt("round", round);
        store.SetFloat("progress", static_cast<float>(round) * 0.5f);
        for (int k = 0; k < kKeysPerFlush; ++k) store.SetString(NoteKey(round, k), NoteText(round, k));
        if (!store.Flush()) _exit(3);
        const int32_t done = round;
        if (write(reportFd, &done, sizeof done) != sizeof done) _exit(4);
    }
    _exit(0);
}

// Read-write, as any reopening is: SQLite rolls back what a killed commit left half done.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    sqlite3_stmt* check = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    else
        result = std::string("no result: ") + sqlite3_errmsg(db);
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

// Lets the child report `reports` flushes, waits `delayMicros` so that the kill lands somewhere in
// the middle of the next flush, kills it with SIGKILL, and returns the last round it reported.
int RunAndKill(const fs::path& file, int firstRound, int reports, int delayMicros) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        WriteUntilKilled(file, firstRound, pipeFds[1]);
    }
    close(pipeFds[1]);
    int last = -1;
    int seen = 0;
    auto readOne = [&](int timeoutMs) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        int32_t round = 0;
        if (read(pipeFds[0], &round, sizeof round) != sizeof round) return false;
        last = round;
        ++seen;
        return true;
    };
    while (seen < reports && readOne(kPollTimeoutMs)) {
    }
    usleep(static_cast<useconds_t>(delayMicros));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readOne(0)) {  // reports written before the kill count as flushed
    }
    close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died by the kill, status " << status;
    EXPECT_GE(seen, reports) << "the child reported " << seen << " of " << reports << " flushes";
    return last;
}

TEST(StoreCrash, EveryFlushedValueSurvivesAKillInTheMiddleOfWriting) {
    test::TempFolder folder;
    const fs::path file = folder / KeyValueStore::kFileName;
    int nextRound = 0;
    struct Kill {
        int reports;
        int delayMicros;
    };
    // Delays from none to several commits long: the kill lands before, inside and after a commit.
    for (Kill k : {Kill{3, 0}, Kill{5, 150}, Kill{2, 400}, Kill{4, 800}, Kill{3, 1500}, Kill{6, 2500},
                   Kill{2, 4000}, Kill{3, 7000}}) {
        SCOPED_TRACE("killed " + std::to_string(k.delayMicros) + " us after " + std::to_string(k.reports) + " flushes");
        const int last = RunAndKill(file, nextRound, k.reports, k.delayMicros);
        ASSERT_GE(last, nextRound);

        KeyValueStore store(file);
        EXPECT_EQ(IntegrityCheck(file), "ok");
        EXPECT_TRUE(store.movedAside().empty()) << "a killed writer leaves a usable file";
        EXPECT_TRUE(store.persistent());
        const int round = store.GetInt("round", -1);
        // The kill may land after a commit and before its report: one round more is fine.
        EXPECT_TRUE(round == last || round == last + 1) << "round " << round << ", last reported " << last;
        EXPECT_EQ(store.GetFloat("progress"), static_cast<float>(round) * 0.5f) << "one transaction: all or nothing";
        for (int r = 0; r <= round; ++r)
            for (int k = 0; k < kKeysPerFlush; ++k)
                ASSERT_EQ(store.GetString(NoteKey(r, k)), NoteText(r, k)) << "round " << r << " note " << k;
        for (int k = 0; k < kKeysPerFlush; ++k)
            EXPECT_FALSE(store.HasKey(NoteKey(round + 1, k))) << "nothing of an unfinished flush, note " << k;
        nextRound = round + 1;
    }
}

}  // namespace
}  // namespace rb
