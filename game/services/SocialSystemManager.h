#pragma once
// Connects the game to a game-services platform for its one leaderboard, the player's total score.
// Signs the player in automatically at start unless an earlier automatic sign-in was refused,
// reports the total score at start and whenever the menu is shown (skipping a value already
// confirmed; asked before the sign-in has answered, it goes out when the sign-in succeeds), and opens
// the leaderboard screen on request, signing in first when needed. The platform sits behind
// IGameServices; its answers are handed to the main thread at the start of every frame.
#include <functional>
#include <memory>

#include "game/services/IGameServices.h"

namespace salto {

class SocialSystemManager {
public:
    SocialSystemManager() = delete;

    // 1: sign in automatically at start; 0: an automatic sign-in failed, so none is tried again
    // until a sign-in from the leaderboard button succeeds.
    static constexpr const char* AUTO_AUTHENTICATE_KEY = "SocialService_AutoAuthenticate";

    // Once per run: sets the platform up and makes it active. The start-up sequence calls
    // Authenticate right after. Call it outside the engine's system phases (not from a button).
    static void Initialize();
    static bool isInit();
    // The last score the platform confirmed (0 at the start of a run).
    static int lastReportedScore();

    // The automatic sign-in.
    static void Authenticate();
    // Reports the total score when it differs from the last confirmed one and the player is signed in;
    // not signed in yet, the score waits for a sign-in that succeeds.
    static void SendScoreToLeaderboard(int score);
    // The leaderboard button: the screen at once when signed in, else after a successful sign-in.
    static void ShowLeaderboard();

    // Runs the platform's queued answers (main thread; once per frame by the engine).
    static void DispatchCallbacks();

    // Tests only.
    static void ResetForTests();
    // Tests only: Initialize takes its platform from `factory` instead of the local stand-in.
    static void SetGameServicesFactoryForTests(std::function<std::unique_ptr<IGameServices>()> factory);
};

}  // namespace salto
