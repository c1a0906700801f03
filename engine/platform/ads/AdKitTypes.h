#pragma once
// Values the local ad kits hand to their users.
#include <string>

namespace salto {

enum class AdFormat { Interstitial = 0, Rewarded = 1 };

enum class AdErrorCode {
    Internal = 0,
    NoFill = 1,          // the network had no ad for this unit right now
    NetworkError = 2,    // the network could not be reached
    NotInitialized = 3,  // the kit was asked to load before its start-up completed
    NotLoaded = 4,       // show was asked of an ad that has not loaded (or was shown already)
    AlreadyShowing = 5,  // another ad is on screen
    NoWindow = 6,        // there is no runtime with a user interface to show the ad in
};

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};

// Targeting options of a load; the local kits take the default request as it is.
struct AdRequest {
    std::string keywords;
};

struct AdReward {
    std::string type = "reward";
    int amount = 1;
};

// What the primary kit reports when its start-up completes.
struct AdKitInitializationStatus {
    bool ready = false;
    std::string description;
};

}  // namespace salto
