/*
 * Fills the page shown after a lost level and passes its button presses on. Redraw writes the
 * texts, decides whether the video button shows and then asks for an interstitial ad, while home
 * and retry only raise events, leaving the navigation to whoever subscribed. Between redraws the
 * coin total follows the store through a subscription made in Awake and dropped in OnDestroy.
 */
#include "game/ui/ResultPageFailed.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/services/AdsManager.h"

namespace salto {

SALTO_REGISTER_COMPONENT(ResultPageFailed);

namespace {
constexpr int WORD_LEVEL = 7;
constexpr int WORD_SCORE = 14;
std::string Word(int number) { return std::string(Localization::GetWord(GameDatabase::currentLanguageIndex(), number)); }
}  // namespace

void ResultPageFailed::Reflect(Reflector& r) {
    r.Required("_adsManager", _adsManager);
    r.Required("_levelNameText", _levelNameText);
    r.Required("_scoreHeaderText", _scoreHeaderText);
    r.Required("_scoreValueText", _scoreValueText);
    r.Required("_lifeCountText", _lifeCountText);
    r.Required("_coinTotalCountText", _coinTotalCountText);
    r.Required("_adRewardVideoButton", _adRewardVideoButton);
    r.Required("_adRewardCoinBonusText", _adRewardCoinBonusText);
    r.Operation("HomeButtonClick", this, &ResultPageFailed::HomeButtonClick);
    r.Operation("RetryButtonClick", this, &ResultPageFailed::RetryButtonClick);
    r.Operation("AdRewardButtonClick", this, &ResultPageFailed::AdRewardButtonClick);
}

void ResultPageFailed::Awake() {
    // A second call would subscribe again and overwrite the first id, leaving OnDestroy able to
    // remove only one of the two handlers.
    if (_isInit) return;
    _isInit = true;
    _coinSubscription = GameDatabase::OnCoinCountChanged.Subscribe([this] { _gameDatabase_OnCoinCountChanged(); });
}

void ResultPageFailed::OnDestroy() {
    if (_coinSubscription) GameDatabase::OnCoinCountChanged.Unsubscribe(_coinSubscription);
}

void ResultPageFailed::_gameDatabase_OnCoinCountChanged() {
    // Coin changes are skipped while the page is inactive; Redraw reads the count afresh, so the
    // total catches up there.
    if (!isActiveAndEnabled()) return;
    _coinTotal.Show(_coinTotalCountText, GameDatabase::coinCount());
}

void ResultPageFailed::Redraw(int gameLevelNumber, int score) {
    _levelNameText->SetText(Word(WORD_LEVEL) + " " + std::to_string(gameLevelNumber));
    _scoreHeaderText->SetText(Word(WORD_SCORE));
    _scoreValueText->SetText(std::to_string(score));
    _lifeCountText->SetText("0");
    _coinTotal.Show(_coinTotalCountText, GameDatabase::coinCount());
    _adRewardCoinBonusText->SetText("+ " + std::to_string(Configuration::ADS_REWARDED_VIDEO_COIN_BONUS));
    // With ads disabled the manager is not even asked. Readiness is sampled once, so a video that
    // loads later stays unoffered until the next Redraw.
    _adRewardVideoButton->SetActive(!AdsManager::isDisabled() && _adsManager->isRewardedVideoReady());
    _adsManager->ShowInterstitialAd();
}

void ResultPageFailed::HomeButtonClick() { OnHomeButtonClick.Raise(); }
void ResultPageFailed::RetryButtonClick() { OnRetryButtonClick.Raise(); }

void ResultPageFailed::AdRewardButtonClick() {
    // Hidden before the ad is requested, so one offer cannot be pressed twice; in this class only
    // Redraw can show it again.
    _adRewardVideoButton->SetActive(false);
    _adsManager->ShowRewardVideoAd();
}

}  // namespace salto
