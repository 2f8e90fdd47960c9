#include "engine/store/StoreFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

namespace rb {

namespace {

// "RBLZ" in the file header: tells our store apart from any other SQLite file at the same path.
constexpr int kApplicationId = 0x52424c5a;
// Another copy of the game may hold the file for a moment while it commits.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct Failure {
    int code = SQLITE_OK;
    std::string message;
};

Failure LastFailure(sqlite3* db) { return {sqlite3_extended_errcode(db), sqlite3_errmsg(db)}; }

// Damage and foreign content mean the file will never work as it is; anything else (locks, I/O,
// permissions) may pass, so such a file is left alone.
StoreFileProblem Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our table or its columns are not what this format promises
            return StoreFileProblem::Broken;
        default:
            return StoreFileProblem::Unavailable;
    }
}

StatementHandle Prepare(sqlite3* db, std::string_view sql, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr);
    return StatementHandle(raw);
}

// Runs a fixed statement to its end.
bool Execute(sqlite3* db, std::string_view sql, Failure& failure) {
    StatementHandle statement = Prepare(db, sql);
    int rc = statement ? SQLITE_ROW : sqlite3_errcode(db);
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return true;
    failure = LastFailure(db);
    return false;
}

bool QueryInt(sqlite3* db, std::string_view sql, int64_t& out, Failure& failure) {
    StatementHandle statement = Prepare(db, sql);
    if (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
        out = sqlite3_column_int64(statement.get(), 0);
        return true;
    }
    failure = LastFailure(db);
    return false;
}

bool QueryText(sqlite3* db, std::string_view sql, std::string& out, Failure& failure) {
    StatementHandle statement = Prepare(db, sql);
    if (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
        return true;
    }
    failure = LastFailure(db);
    return false;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Binds text by pointer and length: keys and values are data, whatever quotes or bytes they hold.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// Reads one row into a value; false when the row does not hold what its type says.
bool ReadValue(sqlite3_stmt* rows, StoreValue& out) {
    const std::string type = ColumnText(rows, 1);
    const int kind = sqlite3_column_type(rows, 2);
    if (type == TypeName(StoreType::Int) && kind == SQLITE_INTEGER) {
        const int64_t wide = sqlite3_column_int64(rows, 2);
        out = static_cast<int32_t>(std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
        return true;
    }
    if (type == TypeName(StoreType::Float) && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
        out = static_cast<float>(sqlite3_column_double(rows, 2));
        return true;
    }
    if (type == TypeName(StoreType::Float) && kind == SQLITE_NULL) {
        out = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
        return true;
    }
    if (type == TypeName(StoreType::String) && kind == SQLITE_TEXT) {
        out = ColumnText(rows, 2);
        return true;
    }
    return false;
}

bool LoadRows(sqlite3* db, StoreFileOpen& result, Failure& failure) {
    StatementHandle rows = Prepare(db, "SELECT key, type, value FROM kv");
    if (!rows) {
        failure = LastFailure(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        StoreValue value;
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT || !ReadValue(rows.get(), value)) {
            ++result.skippedRows;
            continue;
        }
        result.entries.push_back({ColumnText(rows.get(), 0), std::move(value)});
    }
    if (rc == SQLITE_DONE) return true;
    failure = LastFailure(db);
    return false;
}

// Writes the header marks and the table: a fresh file becomes a store, an existing one proves that
// it (and its folder, which holds the journal) can be written.
bool MakeWritable(sqlite3* db, Failure& failure) {
    const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId);
    const std::string version = "PRAGMA user_version = " + std::to_string(StoreFile::kFormatVersion);
    if (!Execute(db, "BEGIN IMMEDIATE", failure)) return false;
    if (Execute(db, stamp, failure) && Execute(db, version, failure) && Execute(db, kCreateTable, failure) &&
        Execute(db, "COMMIT", failure))
        return true;
    Failure ignored;
    Execute(db, "ROLLBACK", ignored);
    return false;
}

StoreFileOpen Problem(StoreFileOpen result, StoreFileProblem problem, std::string reason) {
    result.file.reset();
    result.problem = problem;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

struct StoreFile::Database {
    DatabaseHandle db;
    StatementHandle begin, commit, rollback, put, remove, removeAll;
};

StoreFile::StoreFile(Passkey, std::unique_ptr<Database> database) : _db(std::move(database)) {}

StoreFile::~StoreFile() = default;

StoreFileOpen StoreFile::Open(const std::filesystem::path& path, StoreFileMode mode) {
    StoreFileOpen result;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (mode == StoreFileMode::Peek && !exists) return result;  // nothing saved yet
    if (std::filesystem::is_directory(path, ec))
        return Problem(std::move(result), StoreFileProblem::Unavailable, "it is a folder, not a file");

    // Peeking opens read-write when it can, only so that SQLite may roll back a commit that a
    // crash interrupted; it writes nothing itself.
    const int flags = mode == StoreFileMode::Play ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK && mode == StoreFileMode::Peek) {
        db.reset();
        raw = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        db.reset(raw);
    }
    if (rc != SQLITE_OK)
        return Problem(std::move(result), StoreFileProblem::Unavailable,
                       std::string("cannot open it: ") + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    Failure failure;
    int64_t applicationId = 0, version = 0, objects = 0;
    if (!QueryInt(db.get(), "PRAGMA application_id", applicationId, failure) ||
        !QueryInt(db.get(), "PRAGMA user_version", version, failure) ||
        !QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects, failure))
        return Problem(std::move(result), Classify(failure.code), failure.message);

    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh && applicationId != kApplicationId)
        return Problem(std::move(result), StoreFileProblem::Broken, "it is not a Roadblaze store");
    if (version > kFormatVersion)
        return Problem(std::move(result), StoreFileProblem::Broken,
                       "it was written by a newer version of the game (format " + std::to_string(version) + ")");
    if (!fresh) {
        std::string check;
        if (!QueryText(db.get(), "PRAGMA quick_check", check, failure))
            return Problem(std::move(result), Classify(failure.code), failure.message);
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
            return Problem(std::move(result), StoreFileProblem::Broken, "it is damaged: " + check);
        }
        int64_t tables = 0;
        if (!QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", tables,
                      failure))
            return Problem(std::move(result), Classify(failure.code), failure.message);
        if (tables > 0 && !LoadRows(db.get(), result, failure))
            return Problem(std::move(result), Classify(failure.code), failure.message);
    }

    auto database = std::make_unique<Database>();
    if (mode == StoreFileMode::Play) {
        if (!MakeWritable(db.get(), failure)) {
            // SQLite opens a file of a newer file format read-only even when the file itself could
            // be written: that file will never work here, so it is broken, not unavailable.
            if (sqlite3_db_readonly(db.get(), "main") == 1 && ::access(path.c_str(), W_OK) == 0)
                return Problem(std::move(result), StoreFileProblem::Broken,
                               "it is of a newer database format (" + failure.message + ")");
            const StoreFileProblem problem = Classify(failure.code) == StoreFileProblem::Broken
                                                 ? StoreFileProblem::Broken
                                                 : StoreFileProblem::Unavailable;
            return Problem(std::move(result), problem, "it cannot be written: " + failure.message);
        }
        constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
        database->begin = Prepare(db.get(), "BEGIN IMMEDIATE", kKeep);
        database->commit = Prepare(db.get(), "COMMIT", kKeep);
        database->rollback = Prepare(db.get(), "ROLLBACK", kKeep);
        database->put = Prepare(db.get(), "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", kKeep);
        database->remove = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1", kKeep);
        database->removeAll = Prepare(db.get(), "DELETE FROM kv", kKeep);
        if (!database->begin || !database->commit || !database->rollback || !database->put || !database->remove ||
            !database->removeAll)
            return Problem(std::move(result), StoreFileProblem::Unavailable, LastFailure(db.get()).message);
    }
    database->db = std::move(db);
    result.file = std::make_unique<StoreFile>(Passkey{}, std::move(database));
    return result;
}

namespace {

// Steps a prepared statement once and makes it ready for its next use.
bool Run(sqlite3* db, sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db);
    return false;
}

}  // namespace

bool StoreFile::Begin() { return Run(_db->db.get(), _db->begin.get(), _lastError); }

bool StoreFile::Put(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* put = _db->put.get();
    BindText(put, 1, key);
    BindText(put, 2, TypeName(TypeOf(value)));
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(put, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(put, 3, static_cast<double>(*f));  // a NaN is bound as NULL by SQLite
    } else {
        BindText(put, 3, std::get<std::string>(value));
    }
    return Run(_db->db.get(), put, _lastError);
}

bool StoreFile::Remove(std::string_view key) {
    BindText(_db->remove.get(), 1, key);
    return Run(_db->db.get(), _db->remove.get(), _lastError);
}

bool StoreFile::RemoveAll() { return Run(_db->db.get(), _db->removeAll.get(), _lastError); }

bool StoreFile::Commit() { return Run(_db->db.get(), _db->commit.get(), _lastError); }

void StoreFile::Rollback() {
    if (sqlite3_get_autocommit(_db->db.get())) return;  // SQLite already rolled the transaction back
    std::string ignored;
    Run(_db->db.get(), _db->rollback.get(), ignored);
}

}  // namespace rb
