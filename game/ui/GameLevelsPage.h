#pragma once
// The menu's levels page: the levels of one mode (classic or freedom) as pages of level views with
// the location's day or night icon or the lock picture, paging buttons with page dots, the mode
// buttons and the day/night switch. A touch on an unlocked level starts it through the coordinator.
//
// The menu's page manager calls Reload each time the page opens; the page's buttons call the rest
// (bindings in prefabs/menu/levels_page.json). It holds no game state: every redraw reads the
// progress store.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameMode.h"
#include "game/ui/MenuPage.h"

namespace salto {

class Coordinator;
class GameLevelView;
class GameModeSelectionPanel;
class Image;
class Object;
class PageStatusBar;
class RectTransform;
class SoundSourceController;

class GameLevelsPage : public MenuPage {
public:
    static constexpr int SELECT_SOUND_CLIP = 0;

    void Reflect(Reflector& r) override;
    void Reload() override;

    // Button operations.
    void ChangeGameMode();
    void ChangePageIndex(bool isNext);
    void LevelViewDown(int viewIndex);
    void ChangeDayTime();

    // Whether level `levelIndex` of `mode` can be played.
    static bool IsUnlocked(GameMode mode, int levelIndex);
    // Pages needed for `levelCount` levels of `pageSize` views.
    static int PageCount(int levelCount, int pageSize);

    GameMode currentGameMode() const { return _currentGameMode; }
    int pageIndex(GameMode mode) const {
        return mode == GameMode::Freedom ? _currentFreedomModePageIndex : _currentStandardModePageIndex;
    }
    int pageCount(GameMode mode) const { return mode == GameMode::Freedom ? _freedomPageCount : _standardPageCount; }

private:
    void Init();
    void Redraw();
    Coordinator* coordinator();
    int pageSize() const { return static_cast<int>(_gameLevelViews.size()); }

    Coordinator* _gameCoordinator = nullptr;
    SoundSourceController* _uiSoundSourceController = nullptr;
    RectTransform* _viewSelectedBackgroundRectT = nullptr;
    AssetRef<Sprite> _levelViewLockedBackgroundSprite;
    std::vector<GameLevelView*> _gameLevelViews;
    Object* _prevLevelButton = nullptr;
    Object* _nextLevelButton = nullptr;
    PageStatusBar* _pageStatusBar = nullptr;
    GameModeSelectionPanel* _gameModeSelectionPanel = nullptr;
    Image* _dayTimeBackDayImage = nullptr;
    Image* _dayTimeBackNightImage = nullptr;
    Color _activeDayTimeButtonColor{0, 0, 0, 1};
    Color _inactiveDayTimeButtonColor{0, 0, 0, 1};

    GameMode _currentGameMode = GameMode::Standard;
    int _currentGameLevelStandardIndex = 0;
    int _currentGameLevelFreedomIndex = 0;
    int _currentStandardModePageIndex = 0;
    int _currentFreedomModePageIndex = 0;
    int _standardPageCount = 0;
    int _freedomPageCount = 0;
    bool _isInit = false;
};

}  // namespace salto
