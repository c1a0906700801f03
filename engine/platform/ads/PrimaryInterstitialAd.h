#pragma once
// An interstitial ad of the primary network's local kit, for one unit identifier: load, loaded state, show
// and destroy, with callbacks raised on the kit's thread. Destroyed with the object.
#include <memory>
#include <string>

#include "engine/platform/ads/AdKitEvent.h"
#include "engine/platform/ads/AdKitTypes.h"

namespace salto {

class AdUnit;

class PrimaryInterstitialAd {
public:
    explicit PrimaryInterstitialAd(std::string adUnitId);
    ~PrimaryInterstitialAd();
    PrimaryInterstitialAd(const PrimaryInterstitialAd&) = delete;
    PrimaryInterstitialAd& operator=(const PrimaryInterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Main thread; the result comes as OnAdClosed or OnAdFailedToShow.
    void Show();
    void Destroy();
    bool isDestroyed() const;

    AdKitEvent<>& OnAdLoaded();
    AdKitEvent<const AdError&>& OnAdFailedToLoad();
    // The player left the shown ad.
    AdKitEvent<>& OnAdClosed();
    AdKitEvent<const AdError&>& OnAdFailedToShow();

private:
    std::shared_ptr<AdUnit> _unit;
};

}  // namespace salto
