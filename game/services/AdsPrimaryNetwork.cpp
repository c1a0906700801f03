/*
 * Kit callbacks do no work where they arrive: each posts a task to _mainThread, and
 * DispatchKitCallbacks runs those tasks when the manager calls it. Each kind of ad has its own
 * object, loading flag and request number, and the two never affect each other. A request replaces
 * the ad and raises the number, which silences callbacks from the earlier one. The handlers then
 * clear the loading flag or raise the result the manager waits for.
 */
#include "game/services/AdsPrimaryNetwork.h"

#include "engine/platform/ads/PrimaryAdKit.h"
#include "engine/platform/ads/PrimaryInterstitialAd.h"
#include "engine/platform/ads/PrimaryRewardedAd.h"
#include "game/core/Configuration.h"

namespace salto {

// Constructor and destructor are defined here, where the ad classes are complete; the header only
// declares them, and unique_ptr needs the full type to delete.
AdsPrimaryNetwork::AdsPrimaryNetwork() = default;
AdsPrimaryNetwork::~AdsPrimaryNetwork() = default;

void AdsPrimaryNetwork::Initialize() {
    if (_adsInitializationState != AdsInitializationState::NotInitialized) return;
    _adsInitializationState = AdsInitializationState::WaitingForInitialization;
    // The callback shares ownership of the queue, so posting works even if this object is gone.
    // The status is copied into the task because the kit's reference may not last until the drain.
    PrimaryAdKit::Initialize([queue = _mainThread, this](const AdKitInitializationStatus& status) {
        queue->Post([this, status] { OnInitialized(status); });
    });
}

void AdsPrimaryNetwork::OnInitialized(const AdKitInitializationStatus&) {
    // Whatever the status says, the ads' own loads tell whether the network works.
    if (_adsInitializationState != AdsInitializationState::WaitingForInitialization) return;
    // The state must change first, since both requests return early unless it is Initialized.
    _adsInitializationState = AdsInitializationState::Initialized;
    RequestInterstitial();
    RequestRewardedAd();
}

void AdsPrimaryNetwork::RequestInterstitial() {
    if (_isInterstitialLoading || _adsInitializationState != AdsInitializationState::Initialized) return;
    // The old ad is told to destroy itself before the assignment below deletes its wrapper.
    if (_interstitial) _interstitial->Destroy();
    _interstitial = std::make_unique<PrimaryInterstitialAd>(Configuration::ADS_INTERSTITIAL_PRIMARY_UNIT_ID);
    // If request 1 is replaced, the counter becomes 2, and a task still queued with 1 no longer
    // matches and does nothing.
    const std::uint64_t request = ++_interstitialRequest;
    // A pointer rather than a copy, so the comparison uses the number current when the task runs.
    const std::uint64_t* current = &_interstitialRequest;
    _interstitial->OnAdLoaded() += Queued<>(&AdsPrimaryNetwork::_interstitial_OnAdLoaded, current, request);
    // Queued drops the callback's arguments, so the error's details go no further.
    _interstitial->OnAdFailedToLoad() +=
        Queued<const AdError&>(&AdsPrimaryNetwork::_interstitial_OnAdFailedToLoad, current, request);
    _interstitial->OnAdClosed() += Queued<>(&AdsPrimaryNetwork::_interstitial_OnAdClosed, current, request);
    _interstitial->OnAdFailedToShow() +=
        Queued<const AdError&>(&AdsPrimaryNetwork::_interstitial_OnAdFailedToShow, current, request);
    _isInterstitialLoading = true;
    // Loading starts only after all handlers are attached, so no callback is missed.
    _interstitial->LoadAd(AdRequest{});
}

void AdsPrimaryNetwork::RequestRewardedAd() {
    if (_isRewardedAdLoading || _adsInitializationState != AdsInitializationState::Initialized) return;
    if (_rewardedAd) _rewardedAd->Destroy();
    _rewardedAd = std::make_unique<PrimaryRewardedAd>(Configuration::ADS_REWARDED_VIDEO_PRIMARY_UNIT_ID);
    const std::uint64_t request = ++_rewardedAdRequest;
    const std::uint64_t* current = &_rewardedAdRequest;
    _rewardedAd->OnAdLoaded() += Queued<>(&AdsPrimaryNetwork::_rewardedAd_OnAdLoaded, current, request);
    _rewardedAd->OnAdFailedToLoad() +=
        Queued<const AdError&>(&AdsPrimaryNetwork::_rewardedAd_OnAdFailedToLoad, current, request);
    _rewardedAd->OnAdClosed() += Queued<>(&AdsPrimaryNetwork::_rewardedAd_OnAdClosed, current, request);
    _rewardedAd->OnAdFailedToShow() +=
        Queued<const AdError&>(&AdsPrimaryNetwork::_rewardedAd_OnAdFailedToShow, current, request);
    // A reward the kit granted is paid even if a newer request has replaced the ad meanwhile.
    _rewardedAd->OnUserEarnedReward() += Queued<const AdReward&>(&AdsPrimaryNetwork::_rewardedAd_OnUserEarnedReward);
    _isRewardedAdLoading = true;
    _rewardedAd->LoadAd(AdRequest{});
}

// Null until the first request, which is made after the kit has started.
bool AdsPrimaryNetwork::IsInterstitialReady() { return _interstitial && _interstitial->IsLoaded(); }
bool AdsPrimaryNetwork::IsRewardedAdReady() { return _rewardedAd && _rewardedAd->IsLoaded(); }

void AdsPrimaryNetwork::ShowInterstitialAd() {
    // The flag clears only when the queued load callback is drained, so an ad the kit has just
    // loaded can still count as loading here. NotReady is raised within this call, and the caller
    // must be ready to receive it.
    if (!_isInterstitialLoading && IsInterstitialReady())
        _interstitial->Show();
    else
        OnAdsResult.Raise(AdsResultType::NotReady);
}

void AdsPrimaryNetwork::ShowRewardedAd() {
    if (!_isRewardedAdLoading && IsRewardedAdReady())
        _rewardedAd->Show();
    else
        OnAdsResult.Raise(AdsResultType::NotReady);
}

void AdsPrimaryNetwork::ConnectionErrorRetryRequest() {
    // Each kind is checked separately, so a loaded ad is kept while the other is reloaded. Before
    // the kit has started, the request methods return without effect.
    if (!IsInterstitialReady() && !_isInterstitialLoading) RequestInterstitial();
    if (!IsRewardedAdReady() && !_isRewardedAdLoading) RequestRewardedAd();
}

void AdsPrimaryNetwork::DispatchKitCallbacks() { _mainThread->Drain(); }

// A failed load is retried only when the manager asks (ConnectionErrorRetryRequest).
void AdsPrimaryNetwork::_interstitial_OnAdLoaded() { _isInterstitialLoading = false; }
// Success and failure both just end the loading; IsLoaded tells them apart afterwards.
void AdsPrimaryNetwork::_interstitial_OnAdFailedToLoad() { _isInterstitialLoading = false; }

void AdsPrimaryNetwork::_interstitial_OnAdClosed() {
    // The result goes out while the closed ad still exists; the request then replaces it and
    // starts the next load.
    OnAdsResult.Raise(AdsResultType::Closed);
    RequestInterstitial();
}

// Unlike closing, this starts no new load, which is left to ConnectionErrorRetryRequest.
void AdsPrimaryNetwork::_interstitial_OnAdFailedToShow() {
    _interstitial->Destroy();
    OnAdsResult.Raise(AdsResultType::FailedToShow);
}

void AdsPrimaryNetwork::_rewardedAd_OnAdLoaded() { _isRewardedAdLoading = false; }
void AdsPrimaryNetwork::_rewardedAd_OnAdFailedToLoad() { _isRewardedAdLoading = false; }

void AdsPrimaryNetwork::_rewardedAd_OnAdClosed() {
    OnAdsResult.Raise(AdsResultType::Closed);
    // A reward callback drained after this is still paid, as it is queued without a request
    // number.
    RequestRewardedAd();
}

void AdsPrimaryNetwork::_rewardedAd_OnAdFailedToShow() {
    _rewardedAd->Destroy();
    OnAdsResult.Raise(AdsResultType::FailedToShow);
}

void AdsPrimaryNetwork::_rewardedAd_OnUserEarnedReward() { OnUserEarnedReward.Raise(); }

}  // namespace salto
