#pragma once
// How the local game-services stand-in behaves: whether the player accepts the sign-in, whether the
// service is reachable at all, and how long each answer takes. One set for the whole run, changed on
// the command line (ApplyGameServicesOverrides) or by tests; read on the main thread when a request
// starts, so a change applies to the next request, never to one under way.
#include <string>
#include <vector>

namespace salto {

struct GameServicesSettings {
    static constexpr float DEFAULT_LATENCY_SECONDS = 1.0f;
    static constexpr float MAX_LATENCY_SECONDS = 600.0f;

    // The player accepts the sign-in; otherwise every sign-in is refused.
    bool acceptSignIn = true;
    // Every request fails as if there were no connection.
    bool offline = false;
    // Seconds of real time between a request and its answer.
    float latencySeconds = DEFAULT_LATENCY_SECONDS;

    static GameServicesSettings& current();
    static void Reset() { current() = GameServicesSettings{}; }
};

// Understands --services-signin accept|refuse, --services-offline and --services-latency S (also as
// --name=value) and skips every other argument. All or nothing: returns "" when the overrides were
// applied, otherwise the first error and nothing is changed.
std::string ApplyGameServicesOverrides(const std::vector<std::string>& args);

}  // namespace salto
