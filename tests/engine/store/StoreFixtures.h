#pragma once
// Stores for tests: a temporary folder that removes itself, and stores installed behind
// SavedStore for the length of a test, in memory or in a file of their own.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"

namespace rb::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadblaze-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// An in-memory store that game code reaches through SavedStore while this lives.
struct MemoryStore {
    KeyValueStore store;
    SavedStore::Scope use{store};
};

// A store in a file of its own, reached through SavedStore while this lives.
class TempFileStore {
public:
    TempFileStore() : _file(_folder / KeyValueStore::kFileName) { Reopen(); }

    KeyValueStore& store() { return *_store; }
    const std::filesystem::path& file() const { return _file; }
    const TempFolder& folder() const { return _folder; }

    // Closes the store (committing what is pending, as a clean exit does) and opens it again, as
    // the next launch would.
    KeyValueStore& Reopen() {
        _use.reset();
        _store.reset();
        _store = std::make_unique<KeyValueStore>(_file);
        _use.emplace(*_store);
        return *_store;
    }
    // A second store on the same file: what a launch would find on disk right now.
    std::unique_ptr<KeyValueStore> OnDisk() const { return std::make_unique<KeyValueStore>(_file); }

private:
    TempFolder _folder;
    std::filesystem::path _file;
    std::unique_ptr<KeyValueStore> _store;
    std::optional<SavedStore::Scope> _use;
};

}  // namespace rb::test
