#pragma once
// How the local ad kits behave: how long a load takes, how often a load gets an ad, whether the
// network is reachable at all, and how long a shown ad runs. One set for the whole run, changed on
// the command line (ApplyAdKitOverrides) or by tests. Read on the main thread when a load or a show
// starts, so a change applies to the next request, never to one under way.
#include <cstdint>
#include <string>
#include <vector>

namespace salto {

struct AdKitSettings {
    static constexpr float DEFAULT_LATENCY_SECONDS = 1.5f;
    static constexpr float MAX_LATENCY_SECONDS = 600.0f;
    static constexpr float DEFAULT_INTERSTITIAL_SECONDS = 5.0f;
    static constexpr float DEFAULT_REWARDED_SECONDS = 15.0f;

    // Every load and the primary kit's start-up fail as if there were no connection.
    bool offline = false;
    // Seconds of real time between a load (or the start-up) and its result.
    float latencySeconds = DEFAULT_LATENCY_SECONDS;
    // Fraction of loads that get an ad, 0..1; the others fail with "no fill".
    float fillRate = 1.0f;
    // How long a shown ad runs before an interstitial can be closed or a rewarded video has earned
    // its reward.
    float interstitialSeconds = DEFAULT_INTERSTITIAL_SECONDS;
    float rewardedSeconds = DEFAULT_REWARDED_SECONDS;
    // Seeds the fill draws, so a run with a partial fill rate can be repeated.
    std::uint32_t seed = 1;

    static AdKitSettings& current();
    static void Reset() { current() = AdKitSettings{}; }
};

// Understands --ads-offline, --ads-latency S and --ads-fill F (also as --name=value) and skips every
// other argument. All or nothing: returns an empty string when the overrides were applied, otherwise
// the first error and nothing is changed.
std::string ApplyAdKitOverrides(const std::vector<std::string>& args);

}  // namespace salto
