/*
 * Shows the levels of one game mode a page at a time and starts the level that is touched. Reload
 * takes the last played levels from GameDatabase and the mode from the coordinator; after that, a
 * change of mode, page or day time alters one value and calls Redraw, which sets the page again.
 * Each mode has its own page index, so switching modes and back returns to the same page. Whether
 * a level is open is not kept here: Redraw and LevelViewDown both ask IsUnlocked.
 */
#include "game/ui/GameLevelsPage.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundSourceController.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/flow/Coordinator.h"
#include "game/ui/GameLevelView.h"
#include "game/ui/GameModeSelectionPanel.h"
#include "game/ui/PageStatusBar.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameLevelsPage);

namespace {

// Any mode other than Freedom gets the standard list.
const std::vector<GameLevelDataset>& LevelsOf(GameMode mode) {
    return mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
}

}  // namespace

void GameLevelsPage::Reflect(Reflector& r) {
    // The coordinator lives in the start scene, outside the menu's prefab; found at first use when
    // the scene does not hand it over.
    r.Field("_gameCoordinator", _gameCoordinator);
    r.Required("_uiSoundSourceController", _uiSoundSourceController);
    r.Required("_viewSelectedBackgroundRectT", _viewSelectedBackgroundRectT);
    r.Required("_levelViewLockedBackgroundSprite", _levelViewLockedBackgroundSprite);
    r.Required("_gameLevelViews", _gameLevelViews);
    r.Required("_prevLevelButton", _prevLevelButton);
    r.Required("_nextLevelButton", _nextLevelButton);
    r.Required("_pageStatusBar", _pageStatusBar);
    r.Required("_gameModeSelectionPanel", _gameModeSelectionPanel);
    r.Required("_dayTimeBackDayImage", _dayTimeBackDayImage);
    r.Required("_dayTimeBackNightImage", _dayTimeBackNightImage);
    r.Field("_activeDayTimeButtonColor", _activeDayTimeButtonColor);
    r.Field("_inactiveDayTimeButtonColor", _inactiveDayTimeButtonColor);
    r.Check(!_gameLevelViews.empty(), "_gameLevelViews", "needs at least one level view");
    r.Operation("ChangeGameMode", this, &GameLevelsPage::ChangeGameMode);
    r.Operation("ChangePageIndex", this, &GameLevelsPage::ChangePageIndex);
    r.Operation("LevelViewDown", this, &GameLevelsPage::LevelViewDown);
    r.Operation("ChangeDayTime", this, &GameLevelsPage::ChangeDayTime);
}

// Returns null while no coordinator is found, and searches again on the next call, so callers test
// the result.
Coordinator* GameLevelsPage::coordinator() {
    if (!_gameCoordinator) _gameCoordinator = runtime().FindComponent<Coordinator>();
    return _gameCoordinator;
}

int GameLevelsPage::PageCount(int levelCount, int pageSize) {
    if (pageSize <= 0) return 0;
    // Rounds up so that a part-filled page counts: 20 levels at 9 a page give 3, 18 give 2, none
    // give 0. The division is done in double because an integer one would drop the remainder
    // before the ceil.
    return static_cast<int>(std::lround(std::ceil(static_cast<double>(levelCount) / static_cast<double>(pageSize))));
}

bool GameLevelsPage::IsUnlocked(GameMode mode, int levelIndex) {
    const auto& levels = LevelsOf(mode);
    // An index outside the mode's list counts as locked, so LevelViewDown starts nothing for it.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return false;
    // A freedom level opens on its own price in completed levels: at a price of 10 it is locked
    // with 9 completed and open with 10.
    if (mode == GameMode::Freedom)
        return GameDatabase::LevelCompletedCount() >= levels[static_cast<std::size_t>(levelIndex)].data->LevelCompletedCountPrice();
    return levelIndex < GameDatabase::LevelCompletedCount();
}

void GameLevelsPage::Init() {
    _standardPageCount = PageCount(static_cast<int>(GameDatabase::gameLevels().size()), pageSize());
    _freedomPageCount = PageCount(static_cast<int>(GameDatabase::gameLevelsFreedom().size()), pageSize());
    // One status bar serves both modes, so it is set up for the larger page count; Redraw then
    // passes the count of the mode on show.
    _pageStatusBar->Init(std::max(_standardPageCount, _freedomPageCount));
    _isInit = true;
}

void GameLevelsPage::Reload() {
    if (!_isInit) Init();
    _currentGameLevelStandardIndex = GameDatabase::lastGameLevelStandardIndex();
    _currentGameLevelFreedomIndex = GameDatabase::lastGameLevelFreedomIndex();
    // Without a coordinator the page keeps the mode it had.
    if (Coordinator* c = coordinator()) _currentGameMode = c->SelectedGameMode;
    // Pages are found for both modes, whichever is on show, so ChangeGameMode needs only a redraw.
    // With 9 views, level index 20 lies on page 2.
    _currentStandardModePageIndex = _currentGameLevelStandardIndex / pageSize();
    _currentFreedomModePageIndex = _currentGameLevelFreedomIndex / pageSize();
    Redraw();
}

void GameLevelsPage::Redraw() {
    const bool freedom = _currentGameMode == GameMode::Freedom;
    _gameModeSelectionPanel->Redraw(freedom ? GameModeSelectionPanel::MODE_FREEDOM : GameModeSelectionPanel::MODE_CLASSIC);

    const bool night = GameDatabase::gameSettings().selectedDayTime == DayTime::Night;
    _dayTimeBackNightImage->SetColor(night ? _activeDayTimeButtonColor : _inactiveDayTimeButtonColor);
    _dayTimeBackDayImage->SetColor(night ? _inactiveDayTimeButtonColor : _activeDayTimeButtonColor);

    const int page = pageIndex(_currentGameMode);
    const int pages = pageCount(_currentGameMode);
    _pageStatusBar->Redraw(pages, page);
    // With three pages, page 0 hides the previous button and page 2 the next one; a mode without
    // levels hides both at page 0.
    _prevLevelButton->SetActive(page != 0);
    _nextLevelButton->SetActive(page < pages - 1);
    const int first = page * pageSize();

    // Hidden until the loop meets the last played level, so the mark does not linger when that
    // level is on another page.
    _viewSelectedBackgroundRectT->gameObject()->SetActive(false);
    const auto& levels = LevelsOf(_currentGameMode);
    const int lastPlayed = freedom ? _currentGameLevelFreedomIndex : _currentGameLevelStandardIndex;
    for (int i = 0; i < pageSize(); ++i) {
        GameLevelView* view = _gameLevelViews[static_cast<std::size_t>(i)];
        const int k = first + i;
        if (k >= static_cast<int>(levels.size())) {
            view->gameObject()->SetActive(false);
            continue;
        }
        view->gameObject()->SetActive(true);
        const bool unlocked = IsUnlocked(_currentGameMode, k);
        const auto& locations = GameDatabase::locations();
        const int locationNumber = levels[static_cast<std::size_t>(k)].data->locationNumber();
        // The lock picture is the starting choice. An icon replaces it only for an open level
        // whose location number is in the list, so a number out of range shows the lock picture
        // and reads nothing past the end.
        AssetRef<Sprite> icon = _levelViewLockedBackgroundSprite;
        if (unlocked && locationNumber >= 0 && locationNumber < static_cast<int>(locations.size())) {
            const LocationData& location = *locations[static_cast<std::size_t>(locationNumber)];
            icon = night ? location.IconNight() : location.IconDay();
        }
        // Levels are numbered from one for the player: view 2 on page 1, with 9 views, has k = 11
        // and shows 12.
        view->Redraw(k + 1, icon, unlocked);
        if (k == lastPlayed) {
            _viewSelectedBackgroundRectT->gameObject()->SetActive(true);
            if (auto* viewRect = view->gameObject()->GetComponent<RectTransform>())
                _viewSelectedBackgroundRectT->SetAnchoredPosition(viewRect->anchoredPosition());
        }
    }
}

// Changes the page's own mode only. The coordinator is given it when a level is started, and
// Reload takes the coordinator's mode again.
void GameLevelsPage::ChangeGameMode() {
    _currentGameMode = _currentGameMode == GameMode::Standard ? GameMode::Freedom : GameMode::Standard;
    Redraw();
}

void GameLevelsPage::ChangePageIndex(bool isNext) {
    // A reference to the current mode's index, so the step leaves the other mode's page where it
    // was.
    int& page = _currentGameMode == GameMode::Freedom ? _currentFreedomModePageIndex : _currentStandardModePageIndex;
    page += isNext ? 1 : -1;
    Redraw();
}

void GameLevelsPage::LevelViewDown(int viewIndex) {
    const int levelIndex = viewIndex + pageIndex(_currentGameMode) * pageSize();
    // Tested before the clip, so a locked level gives neither sound nor load.
    if (!IsUnlocked(_currentGameMode, levelIndex)) return;
    _uiSoundSourceController->PlayAudioClip(SELECT_SOUND_CLIP);
    if (Coordinator* c = coordinator()) c->LoadLevel(levelIndex, _currentGameMode);
}

void GameLevelsPage::ChangeDayTime() {
    // The day time lives in the stored settings, not in the page; Redraw reads it back for the
    // button colours and the location icons.
    const bool night = GameDatabase::gameSettings().selectedDayTime == DayTime::Night;
    GameDatabase::ChangeCurrentDayTime(night ? DayTime::Day : DayTime::Night);
    Redraw();
}

}  // namespace salto
