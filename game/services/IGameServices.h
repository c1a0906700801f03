#pragma once
// What the leaderboard service needs from a game-services platform: activation, the local player's
// sign-in, score reports and the platform's leaderboard screen. Completion callbacks run on the main
// thread, inside DispatchCallbacks.
#include <cstdint>
#include <functional>

namespace salto {

class IGameServices {
public:
    using ResultCallback = std::function<void(bool success)>;

    virtual ~IGameServices() = default;

    // Sets the platform up with its default client configuration and makes it the active one.
    virtual void Activate() = 0;
    virtual bool IsAuthenticated() = 0;
    virtual void Authenticate(ResultCallback onDone) = 0;
    virtual void ReportScore(std::int64_t score, const char* leaderboardId, ResultCallback onDone) = 0;
    virtual void ShowLeaderboardUI(const char* leaderboardId) = 0;

    // The platform answers on threads of its own; an adapter queues those answers and runs the
    // callbacks only here, on the main thread, once per frame.
    virtual void DispatchCallbacks() = 0;
};

}  // namespace salto
