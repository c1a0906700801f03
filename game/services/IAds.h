#pragma once
// What the ads manager needs from an ad network: whether each kind of ad is loaded or loading, to
// show one, to ask for a reload after failures, and two events for the results.
#include <functional>

#include "engine/core/Event.h"

namespace salto {

enum class AdsResultType : int { NotReady = 0, Closed = 1, FailedToShow = 2 };

using AdsResult = std::function<void(AdsResultType adsResultType)>;

class IAds {
public:
    virtual ~IAds() = default;

    // What became of a show request.
    Event<AdsResultType> OnAdsResult;
    // The network grants the rewarded-video bonus.
    Event<> OnUserEarnedReward;

    virtual bool IsInterstitialLoading() = 0;
    virtual bool IsRewardedAdLoading() = 0;
    virtual void Initialize() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual bool IsRewardedAdReady() = 0;
    virtual void ShowRewardedAd() = 0;
    // Requests again whatever ad is neither loaded nor loading.
    virtual void ConnectionErrorRetryRequest() = 0;

    // The kits call back on threads of their own; an adapter queues those callbacks and acts on
    // them only here, on the main thread. The manager calls this once per frame before its own work.
    virtual void DispatchKitCallbacks() = 0;
};

}  // namespace salto
