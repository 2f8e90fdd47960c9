#pragma once
// The saved key-value store: money, weapon cards, unlock flags, level counters, settings. Reads and
// writes go to memory; Flush (or CommitIfDue, from the frame loop) commits every pending change to
// one SQLite file in a single transaction. A store that cannot use its file still works, in memory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreValue.h"

namespace rb {

class StoreFile;

class KeyValueStore {
public:
    // Opening this path gives a store in memory only (tests).
    static constexpr std::string_view kInMemory = ":memory:";
    // The store's file name in the data folder.
    static constexpr std::string_view kFileName = "store.db";
    // Pending changes are committed this long after the frame loop first sees them: a burst of
    // sets costs one commit, and nothing waits more than about a second to reach the disk.
    static constexpr double kCommitDelaySeconds = 0.5;

    // A store in memory only.
    KeyValueStore();
    // The store in `file`, created if missing. A damaged, foreign or newer-format file is moved
    // aside as "<name>.broken-<time>" and a fresh one is used; when the file or its folder cannot
    // be written the store runs in memory (starting from whatever could be read). Both are
    // warned about in the log and told by warning(). Never throws.
    explicit KeyValueStore(const std::filesystem::path& file);
    // Commits what is pending.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key stored as another type reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<StoreType> TypeOf(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // A set replaces the key's value and its type.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending change in one transaction. False when the file refused it; the
    // changes then stay pending and are tried again.
    bool Flush();
    // Called once per frame with the unscaled time: commits once changes have waited
    // kCommitDelaySeconds since the first call that saw them.
    void CommitIfDue(double nowSeconds);
    bool HasPendingChanges() const { return _deleteAll || _dirtyCount > 0 || !_deleted.empty(); }

    // Every key and value, sorted by key (byte order).
    std::vector<StoreEntry> Entries() const;
    size_t size() const { return _values.size(); }

    // True when changes reach a file; false for a store in memory, asked for or fallen back to.
    bool persistent() const { return _file != nullptr; }
    // The file asked for (kInMemory for a store in memory).
    const std::filesystem::path& path() const { return _path; }
    // What went wrong at open, for the player to see; empty when the store is what was asked for.
    const std::string& warning() const { return _warning; }
    // Where a broken file was moved; empty when none was.
    const std::filesystem::path& movedAside() const { return _movedAside; }

private:
    // A value and whether it changed since the last commit: setting a known key (money on every
    // kill) then costs no allocation.
    struct Slot {
        StoreValue value;
        bool dirty = false;
    };

    template <class T>
    void Set(std::string_view key, T&& value);
    const StoreValue* Find(std::string_view key) const;
    void Warn(std::string text);

    std::filesystem::path _path;
    std::unique_ptr<StoreFile> _file;
    std::map<std::string, Slot, std::less<>> _values;
    size_t _dirtyCount = 0;
    std::set<std::string, std::less<>> _deleted;  // keys deleted since the last commit
    bool _deleteAll = false;                      // every row goes before the changes are written
    std::optional<double> _pendingSince;
    bool _commitFailing = false;  // warned once per run of failed commits
    std::string _warning;
    std::filesystem::path _movedAside;
};

}  // namespace rb
