/*
 * Keeps the best score per player and leaderboard in an SQLite table over one lazily opened
 * connection. Submit and Best both go through Open first, which returns at once when the
 * connection exists and otherwise opens the file and makes sure the table is there. A submission
 * then runs as begin, upsert and commit, with a rollback when a step after the begin fails.
 * Failures pass through Fail, which records the message and supplies the false that callers
 * return.
 */
#include "engine/platform/services/SqliteScoreTable.h"

#include <sqlite3.h>

#include <cstdio>

namespace salto {

namespace {

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores ("
    " leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
    " PRIMARY KEY (leaderboard, player))";
// A player's row keeps the best score reported.
constexpr const char* UPSERT =
    "INSERT INTO leaderboard_scores (leaderboard, player, score) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (leaderboard, player) DO UPDATE SET score = max(score, excluded.score)";
constexpr const char* SELECT_BEST =
    "SELECT player, score FROM leaderboard_scores WHERE leaderboard = ?1 ORDER BY score DESC, player";

// Owns one prepared statement and finalizes it at the end of its scope. When preparing fails the
// pointer stays null, which sqlite3_finalize accepts, so callers need only check ok() before
// binding.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return _rc == SQLITE_OK; }
    sqlite3_stmt* get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
};

}  // namespace

SqliteScoreTable::SqliteScoreTable(std::filesystem::path databaseFile) : _path(std::move(databaseFile)) {}

SqliteScoreTable::~SqliteScoreTable() {
    if (_db != nullptr) sqlite3_close_v2(_db);
}

bool SqliteScoreTable::Fail(const std::string& what) {
    // SQLite's message belongs to the connection, so this has to run before the connection is
    // closed or used for another statement. _lastError is replaced on each failure, while only the
    // first is printed.
    _lastError = what + (_db != nullptr ? std::string(": ") + sqlite3_errmsg(_db) : std::string());
    // One line per run: the game goes on without the scores being kept.
    if (!_warned) std::fprintf(stderr, "salto: warning: leaderboard scores in %s: %s\n", _path.c_str(), _lastError.c_str());
    _warned = true;
    return false;
}

bool SqliteScoreTable::Open() {
    if (_db != nullptr) return true;
    if (_path.empty()) return Fail("no progress store file");
    // Never created here: a missing file means the progress store could not make one.
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It carries the error
        // text, so it is read first and closed after. With _db null again, the next call makes a
        // fresh attempt.
        Fail("cannot open");
        sqlite3_close_v2(_db);
        _db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
    // A connection without its table is not kept: _db being set means that both steps succeeded.
    if (!Exec(CREATE_TABLE)) {
        Fail("cannot create the score table");
        sqlite3_close_v2(_db);
        _db = nullptr;
        return false;
    }
    return true;
}

bool SqliteScoreTable::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SqliteScoreTable::Submit(const std::string& leaderboardId, const std::string& player, std::int64_t score) {
    if (!Open()) return false;
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway.
    if (!Exec("BEGIN IMMEDIATE")) return Fail("cannot start a transaction");
    bool stored = false;
    {
        // The inner scope finalizes the statement before the transaction is committed or rolled
        // back.
        Statement upsert(_db, UPSERT);
        if (upsert.ok()) {
            sqlite3_bind_text(upsert.get(), 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(upsert.get(), 2, player.data(), static_cast<int>(player.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert.get(), 3, score);
            stored = sqlite3_step(upsert.get()) == SQLITE_DONE;
        }
    }
    if (!stored) {
        // Recorded before the rollback, which would replace the connection's error message with
        // its own result.
        Fail("cannot store a score");
        Exec("ROLLBACK");
        return false;
    }
    if (!Exec("COMMIT")) {
        Fail("cannot commit a score");
        // A commit that fails, for instance on a busy file, can leave the transaction open, and
        // the next BEGIN would then be refused.
        Exec("ROLLBACK");
        return false;
    }
    _lastError.clear();
    return true;
}

std::vector<ScoreRow> SqliteScoreTable::Best(const std::string& leaderboardId) {
    std::vector<ScoreRow> rows;
    if (!Open()) return rows;
    Statement select(_db, SELECT_BEST);
    if (!select.ok()) {
        Fail("cannot read the scores");
        return rows;
    }
    sqlite3_bind_text(select.get(), 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(select.get(), 0);
        rows.push_back({name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int64(select.get(), 1)});
    }
    // The comparison shared with the in-memory table decides the final order, so both rank equal
    // scores alike.
    SortScoreRows(rows);
    return rows;
}

}  // namespace salto
