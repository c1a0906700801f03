#pragma once
// The local game-services stand-in behind IGameServices: its answers arrive on the stand-in's
// thread and are queued for the main thread, where the callbacks run in DispatchCallbacks.
#include <memory>

#include "engine/platform/MainThreadQueue.h"
#include "game/services/IGameServices.h"

namespace salto {

class LocalGameServices final : public IGameServices {
public:
    void Activate() override;
    bool IsAuthenticated() override;
    void Authenticate(ResultCallback onDone) override;
    void ReportScore(std::int64_t score, const char* leaderboardId, ResultCallback onDone) override;
    void ShowLeaderboardUI(const char* leaderboardId) override;
    void DispatchCallbacks() override { _mainThread->Drain(); }

private:
    // A stand-in callback that only hands `onDone` and its result to the main thread.
    ResultCallback Queued(ResultCallback onDone) const;

    // Shared with the callbacks on the stand-in's thread, so a late answer finds a live queue.
    std::shared_ptr<MainThreadQueue> _mainThread = std::make_shared<MainThreadQueue>();
};

}  // namespace salto
