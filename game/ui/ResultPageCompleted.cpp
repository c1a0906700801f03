/*
 * Fills the result page shown for a completed level and lays out its buttons. Redraw takes the
 * level's figures from the caller, but reads the coin total, the language and the number of levels
 * from GameDatabase itself. The home, retry and next buttons only raise events, so whoever
 * subscribes decides what happens. The coin total also follows the store's coin event while the
 * page is active.
 */
#include "game/ui/ResultPageCompleted.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/services/AdsManager.h"

namespace salto {

SALTO_REGISTER_COMPONENT(ResultPageCompleted);

namespace {
constexpr int WORD_LEVEL = 7;
constexpr int WORD_SCORE = 14;
constexpr int WORD_BEST_SCORE = 18;
// Looks the language up on each call, so a redraw after a language change shows the new words.
std::string Word(int number) { return std::string(Localization::GetWord(GameDatabase::currentLanguageIndex(), number)); }
}  // namespace

void ResultPageCompleted::Reflect(Reflector& r) {
    r.Required("_adsManager", _adsManager);
    r.Required("_levelNameText", _levelNameText);
    r.Required("_scoreHeaderText", _scoreHeaderText);
    r.Required("_bestScoreHeaderText", _bestScoreHeaderText);
    r.Required("_scoreValueText", _scoreValueText);
    r.Required("_bestScoreValueText", _bestScoreValueText);
    r.Required("_coinBonusPanel", _coinBonusPanel);
    r.Required("_coinBonusText", _coinBonusText);
    r.Required("_lifeCountText", _lifeCountText);
    r.Required("_coinTotalCountText", _coinTotalCountText);
    r.Required("_adRewardVideoButton", _adRewardVideoButton);
    r.Required("_adRewardCoinBonusText", _adRewardCoinBonusText);
    r.Required("_homeButtonRectT", _homeButtonRectT);
    r.Required("_retryButtonRectT", _retryButtonRectT);
    r.Required("_nextLevelButtonRectT", _nextLevelButtonRectT);
    r.Operation("HomeButtonClick", this, &ResultPageCompleted::HomeButtonClick);
    r.Operation("RetryButtonClick", this, &ResultPageCompleted::RetryButtonClick);
    r.Operation("NextLevelButtonClick", this, &ResultPageCompleted::NextLevelButtonClick);
    r.Operation("AdRewardButtonClick", this, &ResultPageCompleted::AdRewardButtonClick);
}

void ResultPageCompleted::Awake() {
    // Guards against a second subscription, whose id would replace the first and leave that one
    // impossible to remove.
    if (_isInit) return;
    _isInit = true;
    _coinSubscription = GameDatabase::OnCoinCountChanged.Subscribe([this] { _gameDatabase_OnCoinCountChanged(); });
}

void ResultPageCompleted::OnDestroy() {
    // The page lives for the whole run in the game; a test or scene reload that destroys it must
    // not leave a dangling subscriber behind.
    if (_coinSubscription) GameDatabase::OnCoinCountChanged.Unsubscribe(_coinSubscription);
}

void ResultPageCompleted::_gameDatabase_OnCoinCountChanged() {
    // An inactive page ignores the event, as Redraw shows the current total anyway.
    if (!isActiveAndEnabled()) return;
    _coinTotal.Show(_coinTotalCountText, GameDatabase::coinCount());
}

void ResultPageCompleted::Redraw(int gameLevelNumber, int score, int bestScore, int coinBonusCount, int lifeCount) {
    _levelNameText->SetText(Word(WORD_LEVEL) + " " + std::to_string(gameLevelNumber));
    _scoreHeaderText->SetText(Word(WORD_SCORE));
    _bestScoreHeaderText->SetText(Word(WORD_BEST_SCORE));
    _scoreValueText->SetText(std::to_string(score));
    _bestScoreValueText->SetText(std::to_string(bestScore));
    // Without a bonus the whole panel is hidden, so the "+ 0" written below isn't seen.
    _coinBonusPanel->SetActive(coinBonusCount > 0);
    _coinBonusText->SetText("+ " + std::to_string(coinBonusCount));
    _lifeCountText->SetText(std::to_string(lifeCount));
    _coinTotal.Show(_coinTotalCountText, GameDatabase::coinCount());
    _adRewardCoinBonusText->SetText("+ " + std::to_string(Configuration::ADS_REWARDED_VIDEO_COIN_BONUS));
    // The video button is decided again at each Redraw, which is also what brings it back after a
    // click has hidden it.
    _adRewardVideoButton->SetActive(!AdsManager::isDisabled() && _adsManager->isRewardedVideoReady());
    // The home button's y is used for all the buttons, which keeps them on one line.
    float y = _homeButtonRectT->anchoredPosition().y;
    // Level numbers start at 1, so the left side is the level's index. With 20 levels, number 19
    // gives 18 < 19 and has a next level, while 20 gives 19 < 19 and has none. The size is cast
    // before the subtraction, so an empty list gives -1 instead of wrapping round to a huge
    // unsigned value.
    if (gameLevelNumber - 1 < static_cast<int>(GameDatabase::gameLevels().size()) - 1) {
        _nextLevelButtonRectT->gameObject()->SetActive(true);
        _homeButtonRectT->SetAnchoredPosition({BUTTON_X_LEFT, y});
        _retryButtonRectT->SetAnchoredPosition({BUTTON_X_MIDDLE, y});
        _nextLevelButtonRectT->SetAnchoredPosition({BUTTON_X_RIGHT, y});
    } else {
        _nextLevelButtonRectT->gameObject()->SetActive(false);
        // Without a next level, the two remaining buttons take the positions meant for a pair.
        _homeButtonRectT->SetAnchoredPosition({BUTTON_X_PAIR_LEFT, y});
        _retryButtonRectT->SetAnchoredPosition({BUTTON_X_PAIR_RIGHT, y});
    }
    // Every Redraw asks for an interstitial, so calling it merely to refresh the texts would ask
    // for another.
    _adsManager->ShowInterstitialAd();
}

void ResultPageCompleted::HomeButtonClick() { OnHomeButtonClick.Raise(); }
void ResultPageCompleted::RetryButtonClick() { OnRetryButtonClick.Raise(); }
void ResultPageCompleted::NextLevelButtonClick() { OnNextLevelButtonClick.Raise(); }

void ResultPageCompleted::AdRewardButtonClick() {
    // Hidden before the video is requested, so the same offer can't be clicked twice.
    _adRewardVideoButton->SetActive(false);
    _adsManager->ShowRewardVideoAd();
}

}  // namespace salto
