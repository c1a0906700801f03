/*
 * Ad display runs as a small state machine in _targetAdsStateOnShow: None, then Interstitial or
 * RewardVideo during the break, WaitResult once the network is asked, and None again when a result
 * arrives. Update advances the timers only in None, and the show methods refuse to start in other
 * states. ShowAds is the routine that carries a request through the break to the network, and
 * _ads_OnAdsResult closes the cycle. Rewards travel separately from results, so coins don't depend
 * on the state.
 */
#include "game/services/AdsManager.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/services/AdsPrimaryNetwork.h"
#include "game/services/AdsRussianNetwork.h"

namespace salto {

SALTO_REGISTER_COMPONENT(AdsManager);

void AdsManager::Reflect(Reflector& r) {
    r.Required("_adsBreakPanel", _adsBreakPanel);
    r.Required("_adsBreakTitleText", _adsBreakTitleText);
    r.Required("_adsBreakTitleRectT", _adsBreakTitleRectT);
    r.Required("_adsCoinBonusText", _adsCoinBonusText);
    r.Required("_adsCoinBonusRectT", _adsCoinBonusRectT);
    r.Operation("ShowInterstitialAd", this, &AdsManager::ShowInterstitialAd);
    r.Operation("ShowRewardVideoAd", this, &AdsManager::ShowRewardVideoAd);
}

void AdsManager::Initialize() {
    // Both flags are static and so shared by all managers: once one has initialized, another
    // returns here with its _ads still empty.
    if (_isInit || _isDisabled) return;
    _isInit = true;

    HideAdsBreakPanel();
    _adsCoinBonusText->SetText("+ " + std::to_string(Configuration::ADS_REWARDED_VIDEO_COIN_BONUS));

    if (_adsFactoryForTests)
        _ads = _adsFactoryForTests();
    else if (Device::systemLanguage() == "ru")
        _ads = std::make_unique<AdsRussianNetwork>();
    else
        _ads = std::make_unique<AdsPrimaryNetwork>();

    // Handlers are attached before the network starts, so nothing it raises from Initialize on is
    // missed.
    _ads->OnAdsResult += [this](AdsResultType resultType) { _ads_OnAdsResult(resultType); };
    _ads->OnUserEarnedReward += [this] { Ads_OnUserEarnedReward(); };
    _ads->Initialize();
}

void AdsManager::Update() {
    // Kit callbacks that arrived since the last frame are acted on first, here on the main thread.
    if (_ads) _ads->DispatchKitCallbacks();

    // Timers stand still during a break or an ad. Callbacks were drained above because they are
    // what brings the state back to None.
    if (_isDisabled || _targetAdsStateOnShow != AdsStateOnShow::None) return;
    const float dt = Time::deltaTime();

    if (!_isInterstitialReady) {
        // The frame that carries the timer to its limit only adds; the flag rises on the next
        // Update.
        if (_interstitialTimer < Configuration::INTERSTITIAL_READY_TIMER) {
            _interstitialTimer += dt;
        } else {
            _interstitialTimer = 0;
            _isInterstitialReady = true;
        }
    }

    if (!_isRewardedVideoReady) {
        if (_rewardedVideoTimer < Configuration::REWARDED_READY_TIMER) {
            _rewardedVideoTimer += dt;
        } else {
            _rewardedVideoTimer = 0;
            _isRewardedVideoReady = true;
            OnRewardedVideoReady.Raise();
        }
    }

    // Each refill of the retry permission takes 200 seconds and counts towards a limit of 10.
    // Starting with permission, a run of failures therefore allows at most 11 requests (1 + 10)
    // until an ad that is ready resets the count.
    if (!_isRequestRetryAvailable && _errorRequestCount < ERROR_REQUEST_COUNT_MAX) {
        if (_requestRetryTimer < ERROR_REQUEST_INTERVAL) {
            _requestRetryTimer += dt;
        } else {
            _requestRetryTimer = 0;
            _errorRequestCount += 1;
            _isRequestRetryAvailable = true;
        }
    }
}

void AdsManager::SendConnectionErrorRetryRequest() {
    // One permission covers one request, which asks the network to reload both kinds of ad as
    // needed.
    if (!_isRequestRetryAvailable) return;
    _ads->ConnectionErrorRetryRequest();
    _isRequestRetryAvailable = false;
}

void AdsManager::ShowInterstitialAd() {
    if (_isDisabled || !_isInit || !_ads || _targetAdsStateOnShow != AdsStateOnShow::None || !_isInterstitialReady)
        return;
    // An interstitial is checked before the break, so the panel doesn't appear for an ad that
    // isn't there.
    if (_ads->IsInterstitialReady()) {
        _errorRequestCount = 0;
        // Its timer went back to 0 when the flag rose, so the next interval counts from zero once
        // the state is None again.
        _isInterstitialReady = false;
        _isRequestRetryAvailable = true;
        // Set before the routine starts, because the panel layout and the branch after the break
        // both read it.
        _targetAdsStateOnShow = AdsStateOnShow::Interstitial;
        StopAllRoutines();
        StartRoutine(ShowAds());
    } else if (!_ads->IsInterstitialLoading()) {
        // The interstitial stays due: the next fitting moment tries again.
        SendConnectionErrorRetryRequest();
    }
}

void AdsManager::ShowRewardVideoAd() {
    if (_isDisabled || !_isInit || !_ads || _targetAdsStateOnShow != AdsStateOnShow::None || !_isRewardedVideoReady)
        return;
    // The network's readiness is asked only after the break.
    _targetAdsStateOnShow = AdsStateOnShow::RewardVideo;
    StopAllRoutines();
    StartRoutine(ShowAds());
}

Routine AdsManager::ShowAds() {
    ShowAdsBreakPanel();
    // The state keeps the requested kind during the wait, which blocks a second request.
    // DisableAds can still stop the routine here.
    co_await WaitSeconds{ADS_BREAK_SECONDS};

    if (_targetAdsStateOnShow == AdsStateOnShow::RewardVideo) {
        // WaitResult must come before any call that can report a result, since _ads_OnAdsResult
        // drops results in other states.
        _targetAdsStateOnShow = AdsStateOnShow::WaitResult;
        if (!_ads->IsRewardedAdReady()) {
            if (!_ads->IsRewardedAdLoading()) SendConnectionErrorRetryRequest();
            // The due flags and timers are untouched on this path, so the player can ask for the
            // video again at once.
            _ads_OnAdsResult(AdsResultType::NotReady);
            co_return;
        }
        _isInterstitialReady = false;
        _isRewardedVideoReady = false;
        // A rewarded video also puts the next interstitial a full interval away.
        _interstitialTimer = 0;
        PauseGame();
        _isRequestRetryAvailable = true;
        _errorRequestCount = 0;
        HideAdsBreakPanel();
        _ads->ShowRewardedAd();
    } else if (_targetAdsStateOnShow == AdsStateOnShow::Interstitial) {
        _targetAdsStateOnShow = AdsStateOnShow::WaitResult;
        HideAdsBreakPanel();
        // Muting comes before the show call: the network may raise NotReady inside it, and muting
        // afterwards would undo the ResumeGame that result triggers.
        PauseGame();
        _ads->ShowInterstitialAd();
    }
}

void AdsManager::ShowAdsBreakPanel() {
    _adsBreakPanel->SetActive(true);
    // The title is looked up at each showing, so it follows the current language.
    _adsBreakTitleText->SetText(std::string(Localization::GetWord(GameDatabase::currentLanguageIndex(), ADS_BREAK_WORD)));
    if (_targetAdsStateOnShow == AdsStateOnShow::RewardVideo) {
        _adsBreakTitleRectT->SetAnchoredPosition({0.0f, REWARDED_TITLE_Y});
        const Vector2 bonus = _adsCoinBonusRectT->anchoredPosition();
        _adsCoinBonusRectT->SetAnchoredPosition({bonus.x, REWARDED_COIN_BONUS_Y});
        _adsCoinBonusText->gameObject()->SetActive(true);
    } else if (_targetAdsStateOnShow == AdsStateOnShow::Interstitial) {
        _adsCoinBonusText->gameObject()->SetActive(false);
        // The rewarded layout moves the title, so the interstitial layout has to put it back.
        _adsBreakTitleRectT->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void AdsManager::HideAdsBreakPanel() { _adsBreakPanel->SetActive(false); }

void AdsManager::_ads_OnAdsResult(AdsResultType resultType) {
    // Drops results that come after DisableAds, and repeats of one already handled, because the
    // state is None by then.
    if (_targetAdsStateOnShow != AdsStateOnShow::WaitResult) return;
    _targetAdsStateOnShow = AdsStateOnShow::None;
    // Both networks report Closed for either kind of ad, so this event also follows a rewarded
    // video.
    if (resultType == AdsResultType::Closed) OnInterstitialAdShowed.Raise();
    ResumeGame();
    HideAdsBreakPanel();
}

void AdsManager::Ads_OnUserEarnedReward() {
    // Paid whenever the network grants it, whatever the manager is doing.
    GameDatabase::AddCoins(Configuration::ADS_REWARDED_VIDEO_COIN_BONUS);
}

void AdsManager::DisableAds() {
    if (_isDisabled) return;
    // Static, so it holds for later managers too. Update still drains kit callbacks afterwards,
    // and a reward that arrives late is still paid.
    _isDisabled = true;
    _isInterstitialReady = false;
    _isRewardedVideoReady = false;
    // Leaving WaitResult is what makes a late result ignored.
    _targetAdsStateOnShow = AdsStateOnShow::None;
    StopAllRoutines();
    HideAdsBreakPanel();
    // An ad's late result is ignored from now on, so the sound it took away comes back here.
    if (_isGamePaused) ResumeGame();
    OnAdsDisabled.Raise();
}

void AdsManager::PauseGame() {
    _isGamePaused = true;
    AudioListener::SetVolume(0.0f);
}

void AdsManager::ResumeGame() {
    _isGamePaused = false;
    // Sets full volume rather than a remembered one.
    AudioListener::SetVolume(1.0f);
}

void AdsManager::OnDestroy() {
    // Never leave the game muted behind a manager that is gone.
    if (_isGamePaused) ResumeGame();
    _ads.reset();
}

// Resets only the static state; a manager that already exists keeps its own flags, timers and
// network.
void AdsManager::ResetForTests() {
    _isDisabled = false;
    _isInit = false;
    _adsFactoryForTests = nullptr;
    OnAdsDisabled.Clear();
}

void AdsManager::SetAdsFactoryForTests(std::function<std::unique_ptr<IAds>()> factory) {
    _adsFactoryForTests = std::move(factory);
}

}  // namespace salto
