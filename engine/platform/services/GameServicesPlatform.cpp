/*
 * Answers sign-in, score and leaderboard requests by posting delayed jobs to one thread.
 * Connection and latency are copied from the settings when a request is made, while activation and
 * sign-in are checked when its job runs. The shared state keeps those two flags as atomics and the
 * score table behind a mutex, which is released before a callback is called.
 */
#include "engine/platform/services/GameServicesPlatform.h"

#include <atomic>
#include <mutex>

#include "engine/platform/ads/AdKitThread.h"
#include "engine/platform/services/GameServicesSettings.h"
#include "engine/platform/services/LeaderboardOverlay.h"

namespace salto {

namespace {

struct State {
    std::atomic<bool> activated{false};
    std::atomic<bool> authenticated{false};
    // Taken only on the stand-in's thread, and by UseScoreTable while it is idle.
    std::mutex tableMutex;
    std::unique_ptr<IScoreTable> table = std::make_unique<MemoryScoreTable>();
};
State& S() {
    static State state;
    return state;
}

// What a request is answered with is fixed when it is made.
struct Request {
    bool online;
    double latency;
};
Request MakeRequest() {
    const GameServicesSettings& s = GameServicesSettings::current();
    return {!s.offline, s.latencySeconds};
}

}  // namespace

AdKitThread& GameServicesPlatform::thread() {
    // The state is built first so that it outlives the thread at exit.
    S();
    static AdKitThread thread(THREAD_NAME);
    return thread;
}

void GameServicesPlatform::Activate() { S().activated.store(true); }
bool GameServicesPlatform::isActivated() { return S().activated.load(); }
bool GameServicesPlatform::isAuthenticated() { return S().authenticated.load(); }

void GameServicesPlatform::Authenticate(ResultCallback onDone) {
    const Request request = MakeRequest();
    const bool accept = GameServicesSettings::current().acceptSignIn;
    thread().Post(request.latency, [request, accept, onDone = std::move(onDone)] {
        // Activation is tested when the answer is due, so an Activate made during the latency
        // still counts. A refused attempt leaves an earlier sign-in in place.
        const bool success = request.online && accept && S().activated.load();
        if (success) S().authenticated.store(true);
        if (onDone) onDone(success);
    });
}

void GameServicesPlatform::ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback onDone) {
    const Request request = MakeRequest();
    thread().Post(request.latency, [request, score, leaderboardId, onDone = std::move(onDone)] {
        bool stored = false;
        // Sign-in is also judged here, so a report queued behind a sign-in with the same latency
        // can succeed once that one has completed.
        if (request.online && S().authenticated.load()) {
            std::lock_guard lock(S().tableMutex);
            stored = S().table->Submit(leaderboardId, LOCAL_PLAYER_NAME, score);
        }
        if (onDone) onDone(stored);
    });
}

void GameServicesPlatform::LoadScores(const std::string& leaderboardId, ScoresCallback onDone) {
    const Request request = MakeRequest();
    thread().Post(request.latency, [request, leaderboardId, onDone = std::move(onDone)] {
        std::vector<ScoreRow> rows;
        if (request.online) {
            {
                std::lock_guard lock(S().tableMutex);
                rows = S().table->Best(leaderboardId);
            }
            // The roster is merged into the copied rows, not into the table, so it is never
            // stored. A stored score of 20000 sorts into fourth place, between 22400 and 15900.
            rows.insert(rows.end(), roster().begin(), roster().end());
            SortScoreRows(rows);
        }
        if (onDone) onDone(request.online, std::move(rows));
    });
}

void GameServicesPlatform::ShowLeaderboardUI(Runtime& runtime, const std::string& leaderboardId) {
    if (!isAuthenticated()) return;
    LeaderboardOverlay::Create(runtime, leaderboardId);
}

const std::vector<ScoreRow>& GameServicesPlatform::roster() {
    static const std::vector<ScoreRow> players = {
        {"Mira", 48200}, {"Tomasz", 31750}, {"Aiko", 22400}, {"Lukas", 15900}, {"Ines", 9650}, {"Pavel", 4300},
    };
    return players;
}

void GameServicesPlatform::UseScoreTable(std::unique_ptr<IScoreTable> table) {
    // The lock keeps a running job from using the table while it is replaced. Null selects a new,
    // empty memory table, which ResetForTests relies on.
    std::lock_guard lock(S().tableMutex);
    S().table = table ? std::move(table) : std::make_unique<MemoryScoreTable>();
}

void GameServicesPlatform::ResetForTests() {
    // Queued jobs are dropped and the running one is waited for before the flags are cleared;
    // otherwise a late sign-in could set authenticated again after the reset.
    thread().Clear();
    thread().WaitIdle();
    S().activated.store(false);
    S().authenticated.store(false);
    UseScoreTable(nullptr);
}

}  // namespace salto
