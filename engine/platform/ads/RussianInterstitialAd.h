#pragma once
// An interstitial ad of the second network's local kit, for one unit identifier: load, loaded state, show
// and destroy, with callbacks raised on the kit's thread. Destroyed with the object.
#include <memory>
#include <string>

#include "engine/platform/ads/AdKitEvent.h"
#include "engine/platform/ads/AdKitTypes.h"

namespace salto {

class AdUnit;

class RussianInterstitialAd {
public:
    explicit RussianInterstitialAd(std::string unitId);
    ~RussianInterstitialAd();
    RussianInterstitialAd(const RussianInterstitialAd&) = delete;
    RussianInterstitialAd& operator=(const RussianInterstitialAd&) = delete;

    void Load(const AdRequest& request);
    bool IsLoaded() const;
    // Main thread; the result comes as OnDismissed or OnFailedToShow.
    void Show();
    void Destroy();
    bool isDestroyed() const;

    AdKitEvent<>& OnLoaded();
    AdKitEvent<const AdError&>& OnFailedToLoad();
    AdKitEvent<const AdError&>& OnFailedToShow();
    // The player left the shown ad.
    AdKitEvent<>& OnDismissed();

private:
    std::shared_ptr<AdUnit> _unit;
};

}  // namespace salto
