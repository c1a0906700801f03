/*
 * Forwards every call to GameServicesPlatform, passing completion callbacks through Queued so that
 * the platform's answer only posts a task and the caller's code runs when the queue is drained.
 */
#include "game/services/LocalGameServices.h"

#include "engine/core/Runtime.h"
#include "engine/platform/services/GameServicesPlatform.h"

namespace salto {

IGameServices::ResultCallback LocalGameServices::Queued(ResultCallback onDone) const {
    return [queue = _mainThread, onDone = std::move(onDone)](bool success) {
        // The task holds its own copy of the callback, so it does not depend on the wrapper
        // outliving the platform's call.
        queue->Post([onDone, success] {
            // An empty callback is allowed: the result is dropped, where calling an empty
            // std::function would throw.
            if (onDone) onDone(success);
        });
    };
}

void LocalGameServices::Activate() { GameServicesPlatform::Activate(); }
bool LocalGameServices::IsAuthenticated() { return GameServicesPlatform::isAuthenticated(); }
void LocalGameServices::Authenticate(ResultCallback onDone) { GameServicesPlatform::Authenticate(Queued(std::move(onDone))); }

void LocalGameServices::ReportScore(std::int64_t score, const char* leaderboardId, ResultCallback onDone) {
    GameServicesPlatform::ReportScore(score, leaderboardId, Queued(std::move(onDone)));
}

void LocalGameServices::ShowLeaderboardUI(const char* leaderboardId) {
    GameServicesPlatform::ShowLeaderboardUI(Runtime::Current(), leaderboardId);
}

}  // namespace salto
