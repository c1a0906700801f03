/*
 * Draws the navigation bar from GameDatabase and keeps it current through two subscriptions made
 * in Awake. A coin change updates only the total, while a language change repeats the whole Redraw
 * for the page last drawn. The rewarded-video button stands apart: OnEnable decides whether it
 * shows and a click hides it, so Redraw never touches it.
 */
#include "game/ui/NavigationBar.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/services/AdsManager.h"
#include "game/ui/TouchListener.h"

namespace salto {

SALTO_REGISTER_COMPONENT(NavigationBar);

void NavigationBar::Reflect(Reflector& r) {
    r.Required("_adsManager", _adsManager);
    r.Required("_backButton", _backButton);
    r.Required("_backButtonText", _backButtonText);
    r.Required("_separatorRectT", _separatorRectT);
    r.Required("_separatorImage", _separatorImage);
    r.Required("_navButtons", _navButtons);
    r.Required("_navNotificationCircles", _navNotificationCircles);
    r.Required("_coinCountText", _coinCountText);
    r.Required("_adRewardVideoButton", _adRewardVideoButton);
    r.Required("_adRewardCoinBonusText", _adRewardCoinBonusText);
    r.Field("IsBackButtonHidden", IsBackButtonHidden);
    r.Operation("AdRewardButtonClick", this, &NavigationBar::AdRewardButtonClick);
}

void NavigationBar::Awake() {
    // A second Awake would subscribe twice and overwrite the ids that OnDestroy needs to
    // unsubscribe. It would also measure a back button that Redraw may already have widened.
    if (_isInit) return;
    _isInit = true;
    _adRewardCoinBonusText->SetText("+ " + std::to_string(Configuration::ADS_REWARDED_VIDEO_COIN_BONUS));
    // The scene draws the back button for the English word; other languages widen it by as much as
    // their separator moves, so the longer words stay inside it.
    if (auto* back = _backButton->GetComponent<RectTransform>())
        _backButtonEnglishWidth = back->sizeDelta().x;
    // The callbacks capture this, so both subscriptions must end before the bar does.
    _coinSubscription = GameDatabase::OnCoinCountChanged.Subscribe([this] { _gameDatabase_OnCoinCountChanged(); });
    _languageSubscription =
        GameDatabase::OnLanguageIndexChanged.Subscribe([this] { _gameDatabase_OnLanguageIndexChanged(); });
}

void NavigationBar::OnDestroy() {
    // The bar lives for the whole run in the game; tests and tools build and destroy it.
    if (_coinSubscription) GameDatabase::OnCoinCountChanged.Unsubscribe(_coinSubscription);
    if (_languageSubscription) GameDatabase::OnLanguageIndexChanged.Unsubscribe(_languageSubscription);
}

void NavigationBar::OnEnable() {
    // Decided when the bar is shown, not while it stays up.
    _adRewardVideoButton->SetActive(!AdsManager::isDisabled() && _adsManager->isRewardedVideoReady());
}

void NavigationBar::AdRewardButtonClick() {
    _adRewardVideoButton->SetActive(false);
    _adsManager->ShowRewardVideoAd();
}

void NavigationBar::_gameDatabase_OnCoinCountChanged() {
    // A hidden bar skips the update; Redraw reads the coin count again when the bar is next drawn.
    if (!isActiveAndEnabled()) return;
    _coinTotal.Show(_coinCountText, GameDatabase::coinCount());
}

// Runs even while the bar is hidden, since Redraw sets state that stays on the widgets.
void NavigationBar::_gameDatabase_OnLanguageIndexChanged() { Redraw(_currentPageIndex); }

bool NavigationBar::AnyTrickLocked() {
    for (const TrickDataset& trick : GameDatabase::tricks())
        if (!trick.unlocked) return true;
    return false;
}

bool NavigationBar::AnySkillUpgradeLeft() {
    const SkillsDataset& skills = GameDatabase::skills();
    // One skill below the maximum is enough; the circle goes out when both have reached it.
    return skills.maxFlipSpeed < Configuration::MAX_SKILL_POINTS || skills.maxJumpPower < Configuration::MAX_SKILL_POINTS;
}

void NavigationBar::Redraw(int pageIndex) {
    // Remembered so that a language change can redraw the bar without being told the page.
    _currentPageIndex = pageIndex;
    _coinTotal.Show(_coinCountText, GameDatabase::coinCount());

    // The open page's button is inactive: its press tint marks the page being shown.
    for (std::size_t i = 0; i < _navButtons.size(); ++i)
        if (_navButtons[i]) _navButtons[i]->SetActiveState(static_cast<int>(i) != pageIndex);

    _navNotificationCircles[CIRCLE_TRICKS]->SetActive(AnyTrickLocked());
    _navNotificationCircles[CIRCLE_SKILLS]->SetActive(AnySkillUpgradeLeft());

    const int language = GameDatabase::currentLanguageIndex();
    _backButtonText->SetText(std::string(Localization::GetWord(language, WORD_BACK)));

    if (IsBackButtonHidden) {
        _backButton->SetActive(false);
        _separatorImage->SetEnabled(false);
        // The position is read first so that only x changes and the scene's y stays.
        Vector2 p = _separatorRectT->anchoredPosition();
        p.x = SEPARATOR_X_WITHOUT_BACK_BUTTON;
        _separatorRectT->SetAnchoredPosition(p);
        return;
    }
    _backButton->SetActive(true);
    _separatorImage->SetEnabled(true);
    // For a language without a row, the separator and the button's width stay as they were last
    // set.
    if (language >= 0 && language < static_cast<int>(SEPARATOR_X_BY_LANGUAGE.size())) {
        Vector2 p = _separatorRectT->anchoredPosition();
        p.x = SEPARATOR_X_BY_LANGUAGE[static_cast<std::size_t>(language)];
        _separatorRectT->SetAnchoredPosition(p);
        // The width is zero until Awake has measured it, and resizing from zero would make the
        // button far too narrow.
        if (auto* back = _backButton->GetComponent<RectTransform>(); back && _backButtonEnglishWidth > 0) {
            Vector2 size = back->sizeDelta();
            // Computed from the stored English width, not the present one, so repeated redraws
            // don't add up. Row 4 gives 379.8 - 304.8, so the button is 75 wider than in the
            // scene; row 0 gives the scene's own width.
            size.x = _backButtonEnglishWidth + p.x - SEPARATOR_X_BY_LANGUAGE[LANGUAGE_ENGLISH];
            back->SetSizeDelta(size);
        }
    }
}

}  // namespace salto
