#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

namespace salto {

namespace fs = std::filesystem;

namespace {

constexpr const char* SIDE_FILE_SUFFIXES[] = {"-wal", "-shm"};
constexpr int MAX_DAMAGED_COPIES = 9999;

fs::path WithSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

bool PathTaken(const fs::path& p) {
    std::error_code ec;
    // symlink_status so that a dangling link still counts as taken: rename would replace it.
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the database and its WAL side files to the first free prefs.db.damaged-<n>. The side
// files keep SQLite's naming, so the copy still opens with its unmerged WAL for anyone recovering it.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        fs::path candidate = WithSuffix(file, ".damaged-" + std::to_string(n));
        bool taken = PathTaken(candidate);
        for (const char* suffix : SIDE_FILE_SUFFIXES) taken = taken || PathTaken(WithSuffix(candidate, suffix));
        if (taken) continue;

        std::error_code ec;
        fs::rename(file, candidate, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        aside = candidate;
        for (const char* suffix : SIDE_FILE_SUFFIXES) {
            fs::path side = WithSuffix(file, suffix);
            if (!PathTaken(side)) continue;
            fs::rename(side, WithSuffix(candidate, suffix), ec);
            if (ec) {
                // A stale WAL left beside a fresh database would be replayed into it: stop here.
                error = "moved the database but not " + side.string() + ": " + ec.message();
                return false;
            }
        }
        return true;
    }
    error = "there are already " + std::to_string(MAX_DAMAGED_COPIES) + " damaged copies";
    return false;
}

// Finalizes on scope exit, so every early return of the checks below cleans up.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareResult() const { return _rc; }
    sqlite3_stmt* get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
};

// A default-constructed string_view has a null data pointer, which SQLite would bind as NULL.
const char* KeyData(std::string_view key) { return key.data() != nullptr ? key.data() : ""; }

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& dataDir) {
    auto store = std::make_unique<SqlitePreferenceStore>(dataDir);
    std::string warning = store->warning();
    return {std::move(store), std::move(warning)};
}

SqlitePreferenceStore::SqlitePreferenceStore(const fs::path& dataDir) : _path(dataDir / FILE_NAME) {
    const std::string shown = _path.string();
    const std::string volatileNote = "; preferences will not be saved this session";
    std::error_code ec;
    if (dataDir.empty()) {
        _warning = "no data directory given" + volatileNote;
    } else if (fs::create_directories(dataDir, ec); ec) {
        _warning = "cannot create data directory " + dataDir.string() + " (" + ec.message() + ")" + volatileNote;
    } else if (IsReadOnly(_path)) {
        _warning = LoadReadOnly();
    } else {
        const bool existed = PathTaken(_path);
        OpenOutcome outcome = OpenFile(_path);
        if (outcome.status == OpenStatus::Damaged) {
            std::string moveError;
            if (!MoveAside(_path, _movedAside, moveError)) {
                _warning = "preference store " + shown + " is damaged (" + outcome.reason +
                           ") and could not be moved aside (" + moveError + ")" + volatileNote;
            } else if (OpenOutcome fresh = OpenFile(_path); fresh.status != OpenStatus::Ok) {
                RemoveEmptyLeftovers();
                _warning = "preference store " + shown + " was damaged (" + outcome.reason + ") and moved to " +
                           _movedAside.string() + ", but a new one could not be created (" + fresh.reason + ")" +
                           volatileNote;
            } else {
                _warning = "preference store " + shown + " was damaged (" + outcome.reason + "); moved it to " +
                           _movedAside.string() + " and started from default settings";
            }
        } else if (outcome.status == OpenStatus::Failed) {
            // A store this run failed to create (a full disk) is not left behind as an empty file.
            if (!existed) RemoveEmptyLeftovers();
            _warning = "cannot use preference store " + shown + " (" + outcome.reason + "); left it untouched" +
                       volatileNote;
        }
    }
    if (!_warning.empty()) std::fprintf(stderr, "salto: warning: %s\n", _warning.c_str());
}

bool SqlitePreferenceStore::IsReadOnly(const fs::path& file) {
    // Only an existing store can be read; a missing one in a read-only directory fails to open.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // SQLite needs to write beside the file too (its WAL and shared-memory files).
    return access(file.c_str(), W_OK) != 0 || access(dir.c_str(), W_OK) != 0;
}

std::string SqlitePreferenceStore::LoadReadOnly() {
    const std::string shown = _path.string();
    const std::string note = "; progress is shown but nothing will be saved this session";
    // SQLite cannot open a WAL store read-only where it may not create its side files, and the
    // newest values may still sit in the WAL. A private copy of both opens normally, replays the
    // WAL, and is thrown away once read: the read-only original is never touched.
    std::string pattern = (fs::temp_directory_path() / "salto-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return "preference store " + shown + " is read-only and could not be copied to read it" + note;
    const fs::path copyDir = pattern;
    const fs::path copy = copyDir / FILE_NAME;
    std::error_code ec;
    fs::copy_file(_path, copy, ec);
    const fs::path wal = WithSuffix(_path, "-wal");
    if (!ec && PathTaken(wal)) fs::copy_file(wal, WithSuffix(copy, "-wal"), ec);
    // The copies keep the original's modes; ours must be writable for SQLite to replay the WAL.
    for (const char* suffix : {"", "-wal"})
        if (!ec && PathTaken(WithSuffix(copy, suffix)))
            fs::permissions(WithSuffix(copy, suffix), fs::perms::owner_read | fs::perms::owner_write, ec);
    std::string warning;
    if (ec) {
        warning = "preference store " + shown + " is read-only and could not be read (" + ec.message() + ")" + note;
    } else if (OpenOutcome outcome = OpenFile(copy); outcome.status != OpenStatus::Ok) {
        warning = "preference store " + shown + " is read-only and cannot be used (" + outcome.reason +
                  "); started from default settings" + note;
    } else {
        warning = "preference store " + shown + " is read-only" + note;
    }
    // The values stay in the cache; the copy goes.
    auto values = std::move(_cache);
    Close();
    _cache = std::move(values);
    fs::remove_all(copyDir, ec);
    return warning;
}

void SqlitePreferenceStore::RemoveEmptyLeftovers() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path p = WithSuffix(_path, suffix);
        if (fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec) fs::remove(p, ec);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

void SqlitePreferenceStore::Close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db != nullptr) sqlite3_close_v2(_db);
    _db = nullptr;
    _cache.clear();
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::Fail(int rc, const std::string& what) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    std::string detail = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    return {damaged ? OpenStatus::Damaged : OpenStatus::Failed, what + ": " + detail};
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::OpenFile(const fs::path& file) {
    int rc = sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenOutcome outcome;
    if (rc != SQLITE_OK) {
        outcome = Fail(rc, "cannot open");
    } else {
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
        outcome = CheckAndPrepare();
    }
    if (outcome.status != OpenStatus::Ok) Close();
    return outcome;
}

SqlitePreferenceStore::OpenOutcome SqlitePreferenceStore::CheckAndPrepare() {
    // Until the file has passed every check, closing must not merge its WAL into it: a damaged
    // store is moved aside exactly as it was found.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first statement is where SQLite actually reads the file: garbage shows up here as NOTADB.
    {
        Statement check(_db, "PRAGMA quick_check");
        if (check.prepareResult() != SQLITE_OK) return Fail(check.prepareResult(), "cannot read");
        std::string first;
        int rc;
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW)
            if (first.empty()) first = ColumnText(check.get(), 0);
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read");
        if (first != "ok") return {OpenStatus::Damaged, "quick check failed: " + first};
    }
    if (sqlite3_db_readonly(_db, "main") == 1) return {OpenStatus::Failed, "the file is read-only"};

    std::vector<std::string> tables;
    {
        Statement list(_db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        if (list.prepareResult() != SQLITE_OK) return Fail(list.prepareResult(), "cannot read the schema");
        int rc;
        while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) tables.push_back(ColumnText(list.get(), 0));
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read the schema");
    }
    const bool fresh = tables.empty();
    bool haveTable = false;
    for (const std::string& t : tables) haveTable = haveTable || t == "preferences";
    if (!fresh && !haveTable) {
        std::string found;
        for (const std::string& t : tables) found += (found.empty() ? "" : ", ") + t;
        return {OpenStatus::Damaged, "not a preference store: it has no preferences table, only " + found};
    }

    if (!fresh) {
        // Columns are checked by name, type and key; extra columns a later version may add are fine.
        bool keyOk = false;
        bool valueOk = false;
        Statement info(_db, "PRAGMA table_info(preferences)");
        if (info.prepareResult() != SQLITE_OK) return Fail(info.prepareResult(), "cannot read the schema");
        int rc;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            std::string name = ColumnText(info.get(), 1);
            std::string type = ColumnText(info.get(), 2);
            int pk = sqlite3_column_int(info.get(), 5);
            if (name == "key") keyOk = sqlite3_stricmp(type.c_str(), "TEXT") == 0 && pk == 1;
            if (name == "value") valueOk = sqlite3_stricmp(type.c_str(), "INTEGER") == 0 && pk == 0;
        }
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read the schema");
        if (!keyOk || !valueOk)
            return {OpenStatus::Damaged, "wrong schema: the preferences table needs key TEXT PRIMARY KEY, value INTEGER"};

        Statement load(_db, "SELECT key, value FROM preferences");
        if (load.prepareResult() != SQLITE_OK) return Fail(load.prepareResult(), "cannot read the preferences");
        while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = load.get();
            std::string key = ColumnText(row, 0);
            const std::int64_t value = sqlite3_column_int64(row, 1);
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
                return {OpenStatus::Damaged, "wrong schema: a key is not text"};
            if (sqlite3_column_type(row, 1) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max())
                return {OpenStatus::Damaged, "wrong schema: the value of '" + key + "' is not a 32-bit integer"};
            _cache.insert_or_assign(std::move(key), static_cast<int>(value));
        }
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read the preferences");
    }

    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL with synchronous=NORMAL: a commit has reached the WAL through write() when it returns, so
    // it survives the process being killed at any moment after; only a power cut or an operating
    // system crash can lose the last commits before the next checkpoint (the file stays consistent).
    // That keeps the fsync off the main thread's write path. Should the file system refuse WAL, the
    // rollback journal keeps FULL sync, which is just as safe against a killed process, only slower.
    bool wal = false;
    {
        Statement journal(_db, "PRAGMA journal_mode=WAL");
        if (journal.prepareResult() != SQLITE_OK) return Fail(journal.prepareResult(), "cannot set the journal");
        int rc = sqlite3_step(journal.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc, "cannot set the journal");
    }
    {
        // Asked afresh: what the connection ended up with decides how often it must sync.
        Statement mode(_db, "PRAGMA journal_mode");
        wal = mode.prepareResult() == SQLITE_OK && sqlite3_step(mode.get()) == SQLITE_ROW &&
              ColumnText(mode.get(), 0) == "wal";
    }
    const char* sync = wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if (int rc = sqlite3_exec(_db, sync, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return Fail(rc, "cannot set synchronous writes");

    if (fresh) {
        int rc = sqlite3_exec(_db,
                              "BEGIN;"
                              "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                              "PRAGMA user_version=1;"
                              "COMMIT;",
                              nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            OpenOutcome failed = Fail(rc, "cannot create the preferences table");
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }

    // Keys only ever reach SQLite as bound parameters.
    int rc = sqlite3_prepare_v3(_db,
                                "INSERT INTO preferences(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot prepare writes");
    rc = sqlite3_prepare_v3(_db, "DELETE FROM preferences WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &_delete,
                            nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot prepare writes");
    return {};
}

void SqlitePreferenceStore::WarnOnce(int rc, const std::string& message) {
    // A full disk fails some writes and lets others through; one line per kind keeps the log readable.
    if (!_warnedFaults.insert(rc & 0xff).second) return;
    std::fprintf(stderr, "salto: warning: %s\n", message.c_str());
}

bool SqlitePreferenceStore::ExecStep(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    const int rc = sqlite3_step(stmt);
    std::string message = rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(_db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    // The value still holds in memory for this session.
    WarnOnce(rc, "could not " + std::string(what) + " preference '" + std::string(key) + "' in " + _path.string() +
                     ": " + message + " (later failures of this kind are not reported)");
    return false;
}

void SqlitePreferenceStore::BeginBatch() {
    if (_batchDepth++ > 0 || _db == nullptr) return;
    // IMMEDIATE takes the write lock now, so the batch cannot fail half-way for want of it.
    const int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    _inTransaction = rc == SQLITE_OK;
    if (!_inTransaction)
        WarnOnce(rc, "could not start a transaction in " + _path.string() + ": " + sqlite3_errmsg(_db) +
                         "; its writes are saved one by one");
}

void SqlitePreferenceStore::CommitBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0 || !_inTransaction) return;
    _inTransaction = false;
    // A failed write may already have rolled the transaction back; then there is nothing to commit.
    if (sqlite3_get_autocommit(_db) != 0) return;
    const int rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    WarnOnce(rc, "could not save a group of preferences in " + _path.string() + ": " + sqlite3_errmsg(_db) +
                     " (later failures of this kind are not reported)");
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) {
    auto it = _cache.find(key);
    return it == _cache.end() ? defaultValue : it->second;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) { return _cache.find(key) != _cache.end(); }

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    if (_db != nullptr) {
        sqlite3_bind_text(_upsert, 1, KeyData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_upsert, 2, value);
        ExecStep(_upsert, key, "save");
    }
    auto it = _cache.find(key);
    if (it != _cache.end())
        it->second = value;
    else
        _cache.emplace(std::string(key), value);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    if (_db != nullptr) {
        sqlite3_bind_text(_delete, 1, KeyData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        ExecStep(_delete, key, "delete");
    }
    auto it = _cache.find(key);
    if (it != _cache.end()) _cache.erase(it);
}

}  // namespace salto
