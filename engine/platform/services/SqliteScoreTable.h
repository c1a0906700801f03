#pragma once
// The stand-in's scores in the progress store's own SQLite file, in a table of their own
// (leaderboard_scores: leaderboard, player, score), so they persist with the player's progress.
// It opens its own connection to the file and never creates it: the preference store creates and
// checks the file first, and a file it could not use is left alone (the table then reports every
// write as failed). Each submission is one transaction. Used only on the stand-in's thread.
#include <filesystem>
#include <string>

#include "engine/platform/services/ScoreTable.h"

struct sqlite3;

namespace salto {

class SqliteScoreTable final : public IScoreTable {
public:
    static constexpr const char* TABLE_NAME = "leaderboard_scores";
    static constexpr int BUSY_TIMEOUT_MS = 2000;

    // Opens the file on first use, on the thread that uses it.
    explicit SqliteScoreTable(std::filesystem::path databaseFile);
    ~SqliteScoreTable() override;
    SqliteScoreTable(const SqliteScoreTable&) = delete;
    SqliteScoreTable& operator=(const SqliteScoreTable&) = delete;

    bool Submit(const std::string& leaderboardId, const std::string& player, std::int64_t score) override;
    std::vector<ScoreRow> Best(const std::string& leaderboardId) override;

    // The last failure, for the warning line; empty while all is well.
    const std::string& lastError() const { return _lastError; }

private:
    bool Open();
    bool Exec(const char* sql);
    bool Fail(const std::string& what);

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    bool _warned = false;
    std::string _lastError;
};

}  // namespace salto
