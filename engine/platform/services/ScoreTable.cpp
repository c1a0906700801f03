/*
 * Ranks score rows and keeps scores in memory: a submission is folded into one map entry per
 * leaderboard and player, and a query copies the matching entries out and sorts them.
 */
#include "engine/platform/services/ScoreTable.h"

#include <algorithm>

namespace salto {

void SortScoreRows(std::vector<ScoreRow>& rows) {
    std::sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) {
        return a.score != b.score ? a.score > b.score : a.player < b.player;
    });
}

bool MemoryScoreTable::Submit(const std::string& leaderboardId, const std::string& player, std::int64_t score) {
    auto [it, added] = _scores.try_emplace({leaderboardId, player}, score);
    // An existing entry only ever rises: 80 followed by 60 stays 80.
    if (!added) it->second = std::max(it->second, score);
    return true;
}

std::vector<ScoreRow> MemoryScoreTable::Best(const std::string& leaderboardId) {
    std::vector<ScoreRow> rows;
    for (const auto& [key, score] : _scores)
        if (key.first == leaderboardId) rows.push_back({key.second, score});
    SortScoreRows(rows);
    return rows;
}

}  // namespace salto
