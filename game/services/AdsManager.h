#pragma once
// Decides when ads are shown: two "due" flags on timers of game time, a 2-second ad-break panel
// before every ad, the game muted while an ad plays, the rewarded-video bonus, and throttled reload
// requests after loading failures. The network itself sits behind IAds, chosen by the system
// language.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/IAds.h"

namespace salto {

class Text;
class RectTransform;

enum class AdsStateOnShow : int { None = 0, Interstitial = 1, RewardVideo = 2, WaitResult = 3 };

class AdsManager : public Component {
public:
    static constexpr float ERROR_REQUEST_INTERVAL = 200.0f;
    static constexpr int ERROR_REQUEST_COUNT_MAX = 10;
    // Seconds of game time the ad-break panel stays up before an ad.
    static constexpr float ADS_BREAK_SECONDS = 2.0f;
    static constexpr int ADS_BREAK_WORD = 24;
    // Title and bonus-line heights of the rewarded layout.
    static constexpr float REWARDED_TITLE_Y = 37.78501f;
    static constexpr float REWARDED_COIN_BONUS_Y = -37.785f;

    static inline Event<> OnAdsDisabled;
    Event<> OnInterstitialAdShowed;
    Event<> OnRewardedVideoReady;

    void Reflect(Reflector& r) override;

    void Initialize();
    void ShowInterstitialAd();
    void ShowRewardVideoAd();
    void DisableAds();

    static bool isDisabled() { return _isDisabled; }
    bool isInterstitialReady() const { return _isInterstitialReady; }
    bool isRewardedVideoReady() const { return _isRewardedVideoReady; }

    // Read by tests and tools.
    AdsStateOnShow targetAdsStateOnShow() const { return _targetAdsStateOnShow; }
    IAds* ads() const { return _ads.get(); }
    Object* adsBreakPanel() const { return _adsBreakPanel; }

    // Tests only.
    static void ResetForTests();
    // Tests only: Initialize takes its adapter from `factory` instead of choosing by language.
    static void SetAdsFactoryForTests(std::function<std::unique_ptr<IAds>()> factory);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SendConnectionErrorRetryRequest();
    Routine ShowAds();
    void _ads_OnAdsResult(AdsResultType resultType);
    void Ads_OnUserEarnedReward();
    void ShowAdsBreakPanel();
    void HideAdsBreakPanel();
    void PauseGame();
    void ResumeGame();

    static inline bool _isDisabled = false;
    static inline bool _isInit = false;
    static inline std::function<std::unique_ptr<IAds>()> _adsFactoryForTests;

    Object* _adsBreakPanel = nullptr;
    Text* _adsBreakTitleText = nullptr;
    RectTransform* _adsBreakTitleRectT = nullptr;
    Text* _adsCoinBonusText = nullptr;
    RectTransform* _adsCoinBonusRectT = nullptr;

    std::unique_ptr<IAds> _ads;
    bool _isInterstitialReady = false;
    bool _isRewardedVideoReady = false;
    float _interstitialTimer = 0;
    float _rewardedVideoTimer = 0;
    AdsStateOnShow _targetAdsStateOnShow = AdsStateOnShow::None;
    bool _isRequestRetryAvailable = true;
    float _requestRetryTimer = 0;
    float _errorRequestCount = 0;
    // Whether this manager has muted the game, so that it never leaves the game silent.
    bool _isGamePaused = false;
};

}  // namespace salto
