#pragma once
// The primary ad network behind IAds. It starts its kit, keeps one interstitial and one rewarded
// ad loaded, reloads an ad once the player has left it, and turns the kit's callbacks into
// OnAdsResult and OnUserEarnedReward. Nothing is requested before the kit's start-up completes.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/ads/AdKitTypes.h"
#include "game/services/AdsInitializationState.h"
#include "game/services/IAds.h"

namespace salto {

class PrimaryInterstitialAd;
class PrimaryRewardedAd;

class AdsPrimaryNetwork final : public IAds {
public:
    AdsPrimaryNetwork();
    ~AdsPrimaryNetwork() override;

    bool IsInterstitialLoading() override { return _isInterstitialLoading; }
    bool IsRewardedAdLoading() override { return _isRewardedAdLoading; }
    void Initialize() override;
    bool IsInterstitialReady() override;
    void ShowInterstitialAd() override;
    bool IsRewardedAdReady() override;
    void ShowRewardedAd() override;
    void ConnectionErrorRetryRequest() override;
    void DispatchKitCallbacks() override;

    AdsInitializationState adsInitializationState() const { return _adsInitializationState; }

private:
    using Handler = void (AdsPrimaryNetwork::*)();

    void OnInitialized(const AdKitInitializationStatus& status);
    void RequestInterstitial();
    void RequestRewardedAd();

    void _interstitial_OnAdLoaded();
    void _interstitial_OnAdFailedToLoad();
    void _interstitial_OnAdClosed();
    void _interstitial_OnAdFailedToShow();
    void _rewardedAd_OnAdLoaded();
    void _rewardedAd_OnAdFailedToLoad();
    void _rewardedAd_OnAdClosed();
    void _rewardedAd_OnAdFailedToShow();
    void _rewardedAd_OnUserEarnedReward();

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
    std::unique_ptr<PrimaryInterstitialAd> _interstitial;
    bool _isInterstitialLoading = false;
    std::uint64_t _interstitialRequest = 0;
    std::unique_ptr<PrimaryRewardedAd> _rewardedAd;
    bool _isRewardedAdLoading = false;
    std::uint64_t _rewardedAdRequest = 0;
    AdsInitializationState _adsInitializationState = AdsInitializationState::NotInitialized;
};

}  // namespace salto
