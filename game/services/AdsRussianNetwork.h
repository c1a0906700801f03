#pragma once
// The second ad network behind IAds, used where the system language is Russian. Its kit needs no
// start-up, only the user's consent, so Initialize declares it and requests both ads at once. It
// keeps one interstitial and one rewarded ad loaded, reloads an ad once the player has left it,
// and turns the kit's callbacks into OnAdsResult and OnUserEarnedReward.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/ads/AdKitTypes.h"
#include "game/services/IAds.h"

namespace salto {

class RussianInterstitialAd;
class RussianRewardedAd;

class AdsRussianNetwork final : public IAds {
public:
    AdsRussianNetwork();
    ~AdsRussianNetwork() override;

    bool IsInterstitialLoading() override { return _isInterstitialLoading; }
    bool IsRewardedAdLoading() override { return _isRewardedAdLoading; }
    void Initialize() override;
    bool IsInterstitialReady() override;
    void ShowInterstitialAd() override;
    bool IsRewardedAdReady() override;
    void ShowRewardedAd() override;
    void ConnectionErrorRetryRequest() override;
    void DispatchKitCallbacks() override;

private:
    using Handler = void (AdsRussianNetwork::*)();

    void RequestInterstitial();
    void RequestRewardedAd();

    void _interstitial_OnLoaded();
    void _interstitial_OnFailedToLoad();
    void _interstitial_OnFailedToShow();
    void _interstitial_OnDismissed();
    void _rewardedAd_OnLoaded();
    void _rewardedAd_OnFailedToLoad();
    void _rewardedAd_OnFailedToShow();
    void _rewardedAd_OnRewarded();
    void _rewardedAd_OnDismissed();

    // A kit callback that only queues `handler` for the main thread. There it runs when `request`
    // is still the current request of its kind (`current`), so word from an ad already replaced
    // cannot touch its successor; without `current` it always runs.
    template <class... Args>
    std::function<void(Args...)> Queued(Handler handler, const std::uint64_t* current = nullptr,
                                        std::uint64_t request = 0) {
        return [queue = _mainThread, this, handler, current, request](Args...) {
            queue->Post([this, handler, current, request] {
                if (!current || *current == request) (this->*handler)();
            });
        };
    }

    std::shared_ptr<MainThreadQueue> _mainThread = std::make_shared<MainThreadQueue>();
    std::unique_ptr<RussianInterstitialAd> _interstitial;
    bool _isInterstitialLoading = false;
    std::uint64_t _interstitialRequest = 0;
    std::unique_ptr<RussianRewardedAd> _rewardedAd;
    bool _isRewardedAdLoading = false;
    std::uint64_t _rewardedAdRequest = 0;
};

}  // namespace salto
