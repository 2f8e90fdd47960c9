/*
 * Keeps the saved values in a sorted map and sends only what changed to the file. The constructor
 * opens the file, loads its rows into the map and falls back to memory when the file cannot serve.
 * Setters and deletes touch only the map and the pending marks (dirty slots with their count, the
 * deleted keys, the delete-all flag), which Flush turns into one transaction and clears once it
 * commits. CommitIfDue delays Flush so that a burst of changes shares one commit. A null _file
 * means memory only.
 */
#include "engine/store/KeyValueStore.h"

#include <bit>
#include <ctime>
#include <type_traits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/BrowserStorage.h"
#include "engine/store/StoreFile.h"

namespace rb {

namespace {

constexpr const char* kMemoryOnly = "progress is kept in memory only and will not be saved this run";

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves an unusable file out of the way as "<name>.broken-<time>", never over an earlier one, so
// that nothing the player saved is ever deleted. SQLite's journal goes with it: together they may
// still be recovered by hand.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
    const std::string base = file.string() + ".broken-" + TimeStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // Two moves within one second would share a name, so the second gets "-2" and the next "-3".
    // The search comes first because a POSIX rename replaces an existing target.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // SQLite finds these files by the database's name plus a suffix, so they follow it to the new
    // name; left behind, they would sit beside the fresh store made under the old one.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path beside = file.string() + companion;
        if (std::filesystem::exists(beside, ec)) std::filesystem::rename(beside, target.string() + companion, ec);
    }
    return target;
}

}  // namespace

KeyValueStore::KeyValueStore() : _path(kInMemory) {}

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : _path(file) {
    if (file == kInMemory) return;
    // A file the platform will not keep past this run is a store in memory, said as such.
    if (const std::string problem = browser_storage::Problem(); !problem.empty()) {
        Warn("the store " + file.string() + " cannot be kept: " + problem + "; " + kMemoryOnly);
        return;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        Warn("cannot make the folder of the store " + file.string() + " (" + ec.message() + "); " + kMemoryOnly);
        return;
    }

    StoreFileOpen opened = StoreFile::Open(file, StoreFileMode::Play);
    if (opened.problem == StoreFileProblem::Broken) {
        // Copied because the second Open overwrites the result, and the warnings below still need
        // the first reason.
        const std::string why = opened.reason;
        std::string error;
        const auto moved = MoveAside(file, error);
        if (!moved) {
            Warn("the store " + file.string() + " cannot be used (" + why + ") nor moved aside (" + error + "); " +
                 kMemoryOnly);
            return;
        }
        _movedAside = *moved;
        // Replacing the whole result also drops rows read before the file proved broken, so the
        // fresh store starts empty.
        opened = StoreFile::Open(file, StoreFileMode::Play);
        if (opened.file)
            Warn("the store " + file.string() + " could not be used (" + why + "); it was moved aside to " +
                 moved->string() + " and a fresh store was started");
        else
            Warn("the store " + file.string() + " could not be used (" + why + ") and was moved aside to " +
                 moved->string() + ", but no fresh store can be made there (" + opened.reason + "); " + kMemoryOnly);
    } else if (opened.problem == StoreFileProblem::Unavailable) {
        Warn("the store " + file.string() + " cannot be used (" + opened.reason + "); " + kMemoryOnly);
    }

    // A store that cannot be written still starts from what it could read: the player keeps
    // this run's view of their progress even though it will not be saved.
    for (StoreEntry& entry : opened.entries) _values.insert_or_assign(std::move(entry.key), Slot{std::move(entry.value)});
    if (opened.skippedRows > 0)
        Log().warn("{} entries of the store {} hold values of an unknown kind; they are left in the file as they are",
                   opened.skippedRows, file.string());
    // Null when the open failed. Loaded slots start clean, so opening a store leaves nothing
    // pending.
    _file = std::move(opened.file);
}

KeyValueStore::~KeyValueStore() {
    if (HasPendingChanges()) Flush();
}

void KeyValueStore::Warn(std::string text) {
    Log().warn("{}", text);
    _warning = std::move(text);
}

const StoreValue* KeyValueStore::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second.value;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const StoreValue* value = Find(key);
    // The type must match exactly, with no conversion: a key holding the float 2.0 gives the
    // default here, not 2.
    const auto* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoreValue* value = Find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoreValue* value = Find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

std::optional<StoreType> KeyValueStore::TypeOf(std::string_view key) const {
    const StoreValue* value = Find(key);
    if (!value) return std::nullopt;
    // Qualified because the member of the same name hides the free function.
    return rb::TypeOf(*value);
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void KeyValueStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }

namespace {

// Floats compare by their bits: -0 is a change from 0, and the same NaN is not.
template <class T, class U>
bool Same(const T& stored, const U& value) {
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<uint32_t>(stored) == std::bit_cast<uint32_t>(value);
    else
        return stored == value;
}

}  // namespace

// Stores text as std::string and numbers as they are. A new key, a changed value or a changed type
// marks the slot dirty; going from int 3 to float 3.0 counts as a change too.
template <class T>
void KeyValueStore::Set(std::string_view key, T&& value) {
    using Stored = std::conditional_t<std::is_same_v<std::decay_t<T>, std::string_view>, std::string, std::decay_t<T>>;
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), Slot{Stored(value)}).first;
    } else if (auto* current = std::get_if<Stored>(&it->second.value)) {
        if (Same(*current, value)) return;  // the game re-saves unchanged values often: no commit for those
        *current = value;                   // a string keeps its buffer
    } else {
        it->second.value = Stored(value);
    }
    // Counts a slot once however often it is set: three changes to one key between commits leave
    // _dirtyCount at 1.
    if (!it->second.dirty) {
        it->second.dirty = true;
        ++_dirtyCount;
    }
    // The coming Put replaces the row by itself, so the single delete is dropped. _deleteAll stays
    // set, since the other old rows must still go.
    if (!_deleted.empty())
        if (const auto gone = _deleted.find(key); gone != _deleted.end()) _deleted.erase(gone);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    // The slot leaves the map, so its share of the count must go too, or changes would seem
    // pending after the next commit.
    if (it->second.dirty) --_dirtyCount;
    _deleted.insert(std::move(_values.extract(it).key()));
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    _deleted.clear();
    _dirtyCount = 0;
    // Set even when the map is empty, because the file may hold rows that loading skipped. It also
    // covers the single deletes just cleared.
    _deleteAll = true;
}

bool KeyValueStore::Flush() {
    if (HasPendingChanges() && _file) {
        // Deletes first: a key deleted and set again since the last commit ends up set.
        bool ok = _file->Begin();
        // Each step runs only if the one before succeeded, and the pending marks stay untouched
        // until the commit is through, so a failed attempt can be repeated in full.
        if (ok && _deleteAll) ok = _file->RemoveAll();
        for (auto key = _deleted.begin(); ok && key != _deleted.end(); ++key) ok = _file->Remove(*key);
        for (auto slot = _values.begin(); ok && slot != _values.end(); ++slot)
            if (slot->second.dirty) ok = _file->Put(slot->first, slot->second.value);
        ok = ok && _file->Commit();
        if (!ok) {
            const std::string error = _file->lastError();
            _file->Rollback();
            if (!_commitFailing)
                Log().warn("could not save the store {} ({}); trying again shortly", _path.string(), error);
            _commitFailing = true;
            // Restarts the wait, so CommitIfDue tries again after the usual delay rather than on
            // every frame.
            _pendingSince.reset();
            return false;
        }
        if (_commitFailing) Log().info("the store {} is saved again", _path.string());
        _commitFailing = false;
        browser_storage::AfterCommit();
    }
    // A store in memory comes straight here: its marks are cleared and the flush counts as done,
    // so changes never pile up as pending.
    if (_dirtyCount > 0)
        for (auto& [key, slot] : _values) slot.dirty = false;
    _dirtyCount = 0;
    _deleted.clear();
    _deleteAll = false;
    _pendingSince.reset();
    return true;
}

void KeyValueStore::CommitIfDue(double nowSeconds) {
    if (!HasPendingChanges()) {
        _pendingSince.reset();
        return;
    }
    if (!_pendingSince) {
        _pendingSince = nowSeconds;
        return;
    }
    // The wait runs from the first sighting, and later sets do not extend it: changes seen at 10.0
    // are flushed on the first frame at or after 10.5.
    if (nowSeconds - *_pendingSince >= kCommitDelaySeconds) Flush();
}

// Copies the map as it stands, uncommitted changes included; the map's own order provides the
// sorting.
std::vector<StoreEntry> KeyValueStore::Entries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, slot] : _values) entries.push_back({key, slot.value});
    return entries;
}

}  // namespace rb
