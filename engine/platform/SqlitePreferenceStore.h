#pragma once
// The preference store on disk: one SQLite file `prefs.db` in the data directory, one row per key.
// Every SetInt is committed (WAL journal, synchronous=NORMAL) before it returns, so a crash or a kill
// right after a write loses nothing; a power cut may lose the commits since the last checkpoint, never
// the file's consistency. Reads come from a cache loaded when the store opens.
//
// A file that is not a usable store (not a database, fails the quick check, wrong schema, values that
// are not 32-bit integers) is renamed aside as prefs.db.damaged-<n> together with its -wal/-shm
// files, never deleted, and the store starts empty. Problems that say nothing about the file itself
// (a lock held by another process, an unwritable directory) leave the file alone; the store then
// keeps values in memory for this session only. A store the process may not write (a read-only
// file or directory) is read and played from, and nothing is saved. Either way one warning goes to
// stderr and `warning()` repeats it.
//
// A batch (BeginBatch ... CommitBatch) is one SQLite transaction. A write that fails later on (a
// full disk) keeps the value in memory for the session; each kind of failure is reported once
// per run, however writes succeed and fail in turn.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace salto {

class SqlitePreferenceStore final : public IPreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.db";
    static constexpr int BUSY_TIMEOUT_MS = 2000;

    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;
        std::string warning;  // empty when the store opened cleanly
    };
    static OpenResult Open(const std::filesystem::path& dataDir);

    // Creates `dataDir` if it is missing.
    explicit SqlitePreferenceStore(const std::filesystem::path& dataDir);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void BeginBatch() override;
    void CommitBatch() override;

    const std::filesystem::path& path() const { return _path; }
    const std::string& warning() const { return _warning; }
    // False when writes only reach memory because the file could not be used.
    bool persistent() const { return _db != nullptr; }
    // Where a damaged file was moved; empty when nothing was moved.
    const std::filesystem::path& movedAsidePath() const { return _movedAside; }

private:
    enum class OpenStatus { Ok, Damaged, Failed };
    struct OpenOutcome {
        OpenStatus status = OpenStatus::Ok;
        std::string reason;
    };

    OpenOutcome OpenFile(const std::filesystem::path& file);
    static bool IsReadOnly(const std::filesystem::path& file);
    // Reads a store this process may not write into the cache; returns the warning.
    std::string LoadReadOnly();
    void RemoveEmptyLeftovers();
    OpenOutcome CheckAndPrepare();
    OpenOutcome Fail(int rc, const std::string& what);
    void Close();
    bool ExecStep(sqlite3_stmt* stmt, std::string_view key, const char* what);
    // Prints a write-time warning unless one of the same kind (SQLite's primary result code)
    // was printed before in this run.
    void WarnOnce(int rc, const std::string& message);

    std::filesystem::path _path;
    std::filesystem::path _movedAside;
    std::string _warning;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::set<int> _warnedFaults;  // primary result codes already reported
    int _batchDepth = 0;
    bool _inTransaction = false;  // the outermost batch opened a transaction
    std::map<std::string, int, std::less<>> _cache;
};

}  // namespace salto
