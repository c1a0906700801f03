#pragma once
// The local stand-in for a game-services platform: activation, sign-in of the local player, score
// reports to leaderboards and a leaderboard screen. Every answer comes after the set latency on the
// stand-in's own thread (an AdKitThread on the kits' clock, so tests drive it with the same manual
// clock), never on the caller's. Sign-in succeeds or is refused by setting; offline, every request
// fails. Reported scores go to the score table (the progress store's file in the game), the best
// per player; the leaderboard lists them beside the stand-in's own roster of other players.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/services/ScoreTable.h"

namespace salto {

class AdKitThread;
class Runtime;

class GameServicesPlatform {
public:
    static constexpr const char* THREAD_NAME = "game services";
    // How the local player appears on the leaderboards.
    static constexpr const char* LOCAL_PLAYER_NAME = "You";

    using ResultCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(bool success, std::vector<ScoreRow> rows)>;

    // Any thread from here on; callbacks run on the stand-in's thread.
    static void Activate();
    static bool isActivated();
    static bool isAuthenticated();
    // Signs the local player in; `onDone(true)` once signed in, `false` when refused or offline.
    static void Authenticate(ResultCallback onDone);
    // Stores the score for the local player; false when not signed in, offline, or not stored.
    static void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback onDone);
    // The leaderboard's rows, highest first: the stored scores and the roster's.
    static void LoadScores(const std::string& leaderboardId, ScoresCallback onDone);

    // Main thread: puts the leaderboard screen up (LeaderboardOverlay). Nothing when not signed in.
    static void ShowLeaderboardUI(Runtime& runtime, const std::string& leaderboardId);

    // The other players of the stand-in, so the screen reads as a leaderboard.
    static const std::vector<ScoreRow>& roster();

    // Replaces where scores are kept (the app points it at the progress store's file). Call only
    // while no request is under way, e.g. at start-up.
    static void UseScoreTable(std::unique_ptr<IScoreTable> table);

    static AdKitThread& thread();
    // Signs out, forgets the activation, drops queued work and goes back to a memory table (tests).
    static void ResetForTests();
};

}  // namespace salto
