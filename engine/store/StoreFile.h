#pragma once
// The SQLite file under a KeyValueStore: opens and checks it, reads every row, writes changes in
// one transaction. Engine-internal: KeyValueStore decides what to do when a file cannot be used.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreValue.h"

namespace rb {

enum class StoreFileMode {
    Play,     // create the file if missing, bring it to the current format, prove it can be written
    Peek,     // read only what is there (the dump): never create, never change the file
};

enum class StoreFileProblem {
    None,
    Broken,       // damaged, not a database, someone else's database or a newer format: move it aside
    Unavailable,  // cannot be created, written or locked right now: keep it untouched
};

class StoreFile;

struct StoreFileOpen {
    std::unique_ptr<StoreFile> file;  // set when the mode's promise holds (writable for Play)
    std::vector<StoreEntry> entries;  // every row that could be read, even when the file is unusable
    int skippedRows = 0;              // rows of an unknown type or with a value of the wrong kind
    StoreFileProblem problem = StoreFileProblem::None;
    std::string reason;               // why, in words for the log
};

class StoreFile {
    struct Database;
    struct Passkey {  // only Open makes one
        explicit Passkey() = default;
    };

public:
    // The file's format; a file with a larger number was written by a newer game.
    static constexpr int kFormatVersion = 1;

    static StoreFileOpen Open(const std::filesystem::path& path, StoreFileMode mode);
    StoreFile(Passkey, std::unique_ptr<Database> database);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // One write: Begin, then any Put/Remove/RemoveAll, then Commit; on any false, Rollback.
    bool Begin();
    bool Put(std::string_view key, const StoreValue& value);
    bool Remove(std::string_view key);
    bool RemoveAll();
    bool Commit();
    void Rollback();
    const std::string& lastError() const { return _lastError; }

private:
    std::unique_ptr<Database> _db;
    std::string _lastError;
};

}  // namespace rb
