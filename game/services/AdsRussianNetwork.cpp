/*
 * Loading starts directly from Initialize, with no start-up state to wait for. From there on,
 * callbacks are posted to _mainThread and handled when the manager calls DispatchKitCallbacks. A
 * per-kind request number filters out callbacks from replaced ads, and a per-kind flag prevents
 * overlapping loads. Dismissal reports Closed and loads the next ad, while failures wait for a
 * retry request.
 */
#include "game/services/AdsRussianNetwork.h"

#include "engine/platform/ads/RussianAdKit.h"
#include "engine/platform/ads/RussianInterstitialAd.h"
#include "engine/platform/ads/RussianRewardedAd.h"
#include "game/core/Configuration.h"

namespace salto {

// Defined here because deleting the unique_ptr members needs the complete ad classes, which the
// header may only declare.
AdsRussianNetwork::AdsRussianNetwork() = default;
AdsRussianNetwork::~AdsRussianNetwork() = default;

void AdsRussianNetwork::Initialize() {
    // Services start only after the player has accepted the privacy policy.
    RussianAdKit::SetUserConsent(true);
    // Consent is set before the first request, so both loads are made with it in place.
    RequestInterstitial();
    RequestRewardedAd();
}

void AdsRussianNetwork::RequestInterstitial() {
    // A load in progress is left alone; replacing it would raise the request number and discard
    // its outcome.
    if (_isInterstitialLoading) return;
    if (_interstitial) _interstitial->Destroy();
    _interstitial = std::make_unique<RussianInterstitialAd>(Configuration::ADS_INTERSTITIAL_RUSSIAN_UNIT_ID);
    // The first request gets number 1. Its callbacks carry that number and are dropped once a
    // later request has raised the counter.
    const std::uint64_t request = ++_interstitialRequest;
    const std::uint64_t* current = &_interstitialRequest;
    _interstitial->OnLoaded() += Queued<>(&AdsRussianNetwork::_interstitial_OnLoaded, current, request);
    // The handler takes no arguments, so it acts on the failure alone and not on its cause.
    _interstitial->OnFailedToLoad() +=
        Queued<const AdError&>(&AdsRussianNetwork::_interstitial_OnFailedToLoad, current, request);
    _interstitial->OnFailedToShow() +=
        Queued<const AdError&>(&AdsRussianNetwork::_interstitial_OnFailedToShow, current, request);
    _interstitial->OnDismissed() += Queued<>(&AdsRussianNetwork::_interstitial_OnDismissed, current, request);
    // Stays set until a load callback of this same request is drained.
    _isInterstitialLoading = true;
    _interstitial->Load(AdRequest{});
}

void AdsRussianNetwork::RequestRewardedAd() {
    if (_isRewardedAdLoading) return;
    if (_rewardedAd) _rewardedAd->Destroy();
    // Assigning the new ad deletes the old object, so this must not run while one of its methods
    // is still on the stack. Queued handlers meet that, as they run from the drain.
    _rewardedAd = std::make_unique<RussianRewardedAd>(Configuration::ADS_REWARDED_VIDEO_RUSSIAN_UNIT_ID);
    const std::uint64_t request = ++_rewardedAdRequest;
    const std::uint64_t* current = &_rewardedAdRequest;
    _rewardedAd->OnLoaded() += Queued<>(&AdsRussianNetwork::_rewardedAd_OnLoaded, current, request);
    _rewardedAd->OnFailedToLoad() +=
        Queued<const AdError&>(&AdsRussianNetwork::_rewardedAd_OnFailedToLoad, current, request);
    _rewardedAd->OnFailedToShow() +=
        Queued<const AdError&>(&AdsRussianNetwork::_rewardedAd_OnFailedToShow, current, request);
    // A reward the kit granted is paid even if a newer request has replaced the ad meanwhile.
    _rewardedAd->OnRewarded() += Queued<const AdReward&>(&AdsRussianNetwork::_rewardedAd_OnRewarded);
    _rewardedAd->OnDismissed() += Queued<>(&AdsRussianNetwork::_rewardedAd_OnDismissed, current, request);
    _isRewardedAdLoading = true;
    _rewardedAd->Load(AdRequest{});
}

// False before the first request; after that the ad itself is asked each time.
bool AdsRussianNetwork::IsInterstitialReady() { return _interstitial && _interstitial->IsLoaded(); }
bool AdsRussianNetwork::IsRewardedAdReady() { return _rewardedAd && _rewardedAd->IsLoaded(); }

void AdsRussianNetwork::ShowInterstitialAd() {
    // An ad whose load callback is still queued counts as loading, so it gives NotReady until the
    // next drain. That result is raised before this method returns.
    if (!_isInterstitialLoading && IsInterstitialReady())
        _interstitial->Show();
    else
        OnAdsResult.Raise(AdsResultType::NotReady);
}

void AdsRussianNetwork::ShowRewardedAd() {
    if (!_isRewardedAdLoading && IsRewardedAdReady())
        _rewardedAd->Show();
    else
        OnAdsResult.Raise(AdsResultType::NotReady);
}

void AdsRussianNetwork::ConnectionErrorRetryRequest() {
    // An ad that is loaded or on its way is kept, so a retry for one kind doesn't cost the other
    // its ad.
    if (!IsInterstitialReady() && !_isInterstitialLoading) RequestInterstitial();
    if (!IsRewardedAdReady() && !_isRewardedAdLoading) RequestRewardedAd();
}

// Handlers run inside this call, on the caller's thread, and so do the events they raise.
void AdsRussianNetwork::DispatchKitCallbacks() { _mainThread->Drain(); }

// A failed load is retried only when the manager asks (ConnectionErrorRetryRequest).
void AdsRussianNetwork::_interstitial_OnLoaded() { _isInterstitialLoading = false; }
void AdsRussianNetwork::_interstitial_OnFailedToLoad() { _isInterstitialLoading = false; }

// The ad is given up without a new load; ConnectionErrorRetryRequest brings the next one.
void AdsRussianNetwork::_interstitial_OnFailedToShow() {
    _interstitial->Destroy();
    OnAdsResult.Raise(AdsResultType::FailedToShow);
}

void AdsRussianNetwork::_interstitial_OnDismissed() {
    // The manager hears of the close before the new load begins, so its state is already None by
    // then.
    OnAdsResult.Raise(AdsResultType::Closed);
    RequestInterstitial();
}

void AdsRussianNetwork::_rewardedAd_OnLoaded() { _isRewardedAdLoading = false; }
// Clearing the flag after a failure is what lets a later retry through; left set, it would block
// RequestRewardedAd for good.
void AdsRussianNetwork::_rewardedAd_OnFailedToLoad() { _isRewardedAdLoading = false; }

void AdsRussianNetwork::_rewardedAd_OnFailedToShow() {
    _rewardedAd->Destroy();
    OnAdsResult.Raise(AdsResultType::FailedToShow);
}

// Only the reward is passed on; the state of the ad and the manager's wait for a result change on
// dismissal.
void AdsRussianNetwork::_rewardedAd_OnRewarded() { OnUserEarnedReward.Raise(); }

void AdsRussianNetwork::_rewardedAd_OnDismissed() {
    OnAdsResult.Raise(AdsResultType::Closed);
    // The new request raises the number, so further callbacks from the dismissed ad are ignored,
    // except for its reward.
    RequestRewardedAd();
}

}  // namespace salto
