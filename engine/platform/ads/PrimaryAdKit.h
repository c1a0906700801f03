#pragma once
// The local stand-in for the primary ad network's kit: a start-up with a completion callback, then
// interstitial and rewarded ads per unit identifier (PrimaryInterstitialAd, PrimaryRewardedAd).
// Loads fail until the start-up has completed. Every callback runs on the kit's own thread.
#include <functional>

#include "engine/platform/ads/AdKitTypes.h"

namespace salto {

class AdKitCore;

class PrimaryAdKit {
public:
    static constexpr const char* NAME = "primary network";
    using InitializationCallback = std::function<void(const AdKitInitializationStatus&)>;

    // Starts the kit; `onComplete` runs on the kit's thread when the start-up completes, after the
    // latency. Calls while it is starting wait for the same completion; calls after it complete at
    // once. Offline, the start-up still completes, with a status that is not ready.
    static void Initialize(InitializationCallback onComplete);
    static bool isInitialized();
    // How many start-ups were begun since the last reset.
    static int startCount();

    static AdKitCore& core();
    // Forgets the start-up and drops queued work (tests).
    static void ResetForTests();
};

}  // namespace salto
