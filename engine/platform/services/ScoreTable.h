#pragma once
// Where the game-services stand-in keeps reported scores: the best score of each player on each
// leaderboard. Used only on the stand-in's own thread.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace salto {

struct ScoreRow {
    std::string player;
    std::int64_t score = 0;
};

class IScoreTable {
public:
    virtual ~IScoreTable() = default;
    // Keeps `score` when it beats the player's stored one. False when it could not be stored.
    virtual bool Submit(const std::string& leaderboardId, const std::string& player, std::int64_t score) = 0;
    // The stored scores of a leaderboard, highest first (equal scores by player name).
    virtual std::vector<ScoreRow> Best(const std::string& leaderboardId) = 0;
};

// For runs without a data directory, and for tests.
class MemoryScoreTable final : public IScoreTable {
public:
    bool Submit(const std::string& leaderboardId, const std::string& player, std::int64_t score) override;
    std::vector<ScoreRow> Best(const std::string& leaderboardId) override;

private:
    std::map<std::pair<std::string, std::string>, std::int64_t> _scores;
};

// Highest first, equal scores by player name.
void SortScoreRows(std::vector<ScoreRow>& rows);

}  // namespace salto
