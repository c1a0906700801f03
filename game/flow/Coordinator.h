#pragma once
// Moves the game between its screens: the menu, a level (classic or freedom) and the tutorial.
// Every move that changes the location goes one way: remember the load target, fade the music and
// the whole interface out, load the target's location scene (at once when it is loaded already),
// then show the menu or start the level, and fade the music and the interface back in. The in-level
// menu button takes a fast path: the menu goes over the paused level at once, and ResumeLevel (the
// navigation bar's back button) returns to it.
//
// One Coordinator lives for the whole run in the start scene's persistent objects; the start-up
// sequence (Initializer) starts it once. Callers: the level coordinator (home, next level, the
// in-level menu, the tutorial's end), the levels page and the settings page.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameMode.h"
#include "game/flow/GameLoadTarget.h"
#include "game/flow/GameStartShortcut.h"

namespace salto {

class UserInterfaceManager;
class GameLevelCoordinator;
class MusicSourceController;
class CharacterStyleManager;
class CameraController;
class AdsManager;
class JumpRecorder;
class GameLocation;

class Coordinator : public Component {
public:
    void Reflect(Reflector& r) override;
    void OnDestroy() override;

    // Once per run, when the start-up logo has gone: the tutorial on the very first start (marked
    // as seen before it plays), otherwise the menu with the last classic level's location behind it.
    void StartTheGame();
    // The command line's shortcuts: the same once-per-run start, then straight to the shortcut's
    // level, the tutorial (not marked as seen by this) or the menu; no shortcut is StartTheGame().
    void StartTheGameAt(const GameStartShortcut& shortcut);

    // Ignored while another move is in progress, and for an index outside the mode's level list.
    void LoadLevel(int levelIndex, GameMode gameMode);
    // Ignored while another move is in progress.
    void LoadTutorialLevel();
    // Replaces any move in progress. Fast: the menu at once over the paused level (no fade, no music
    // change, no scene load; backgroundLevelIndex unused). Slow: a full fade with the location of
    // classic level backgroundLevelIndex loaded, hidden, behind the menu.
    void LoadMenu(int backgroundLevelIndex, bool fastMenu);
    // From the fast menu back to the level under it; a day, night or detail change made in the menu
    // shows now.
    void ResumeLevel();
    // The levels page calls it after a change of day or night; the new look is applied when a
    // location is next shown or resumed.
    void UpdateLocationStyle() {}

    GameLocation* GetCurrentGameLocation() const { return _currentGameLocation; }
    bool isInit() const { return _isInit; }
    GameLoadTarget loadTarget() const { return _loadTarget; }
    GameMode SelectedGameMode = GameMode::Standard;

private:
    void Begin();
    void UserInterfaceManager_AllHided();
    void UserInterfaceManager_AllShowed();
    void LocationLoader_OnLocationLoaded();
    void ShowMenu(bool fast);
    void ShowGameLevel();
    void SetCurrentLocationActive(bool active);
    // The location list entry of the level (or tutorial) of the move in progress.
    int LocationIndexOfLoad() const;

    UserInterfaceManager* _userInterfaceManager = nullptr;
    GameLevelCoordinator* _gameLevelCoordinator = nullptr;
    MusicSourceController* _musicSourceController = nullptr;
    CharacterStyleManager* _characterStyleManager = nullptr;
    CameraController* _cameraController = nullptr;
    AdsManager* _adsManager = nullptr;
    JumpRecorder* _jumpRecorder = nullptr;
    GameLoadTarget _loadTarget = GameLoadTarget::None;
    GameLocation* _currentGameLocation = nullptr;
    int _currentLevelIndexOnLoad = 0;
    bool _isInit = false;

    SubscriptionId _locationLoadedSubscription = 0;
    SubscriptionId _allHidedSubscription = 0;
    SubscriptionId _allShowedSubscription = 0;
};

}  // namespace salto
