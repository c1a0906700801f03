#pragma once
// The local stand-in for the second ad network's kit: no start-up step, only the user's consent
// declaration, then interstitial and rewarded ads per unit identifier (RussianInterstitialAd,
// RussianRewardedAd). Every callback runs on the kit's own thread.
namespace salto {

class AdKitCore;

class RussianAdKit {
public:
    static constexpr const char* NAME = "russian network";

    // Whether the user agreed to personalised ads; shown ads say which kind they are.
    static void SetUserConsent(bool consent);
    static bool userConsent();
    static bool consentDeclared();

    static AdKitCore& core();
    // Forgets the consent and drops queued work (tests).
    static void ResetForTests();
};

}  // namespace salto
