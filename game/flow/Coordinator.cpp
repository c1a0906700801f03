/*
 * Drives each change of screen as a chain of events. A Load method records the target in
 * _loadTarget and hides the interface; AllHided then loads the location, OnLocationLoaded shows
 * the menu or starts the level, and AllShowed clears the target. The handlers choose their step by
 * _loadTarget alone, so it has to stay set for the whole chain. The fast menu skips the chain and
 * clears the target itself. Begin must have run before a move, because it makes the subscriptions
 * that carry the move forward.
 */
#include "game/flow/Coordinator.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/audio/MusicSourceController.h"
#include "game/character/CameraController.h"
#include "game/character/CharacterStyleManager.h"
#include "game/data/GameDatabase.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/services/AdsManager.h"
#include "game/services/SocialSystemManager.h"
#include "game/ui/UserInterfaceManager.h"
#include "game/world/GameLocation.h"
#include "game/world/LocationLoader.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Coordinator);

namespace {

// The menu runs at normal speed; play sets its own time scale when a level starts or resumes.
constexpr float MENU_TIME_SCALE = 1.0f;

// The tutorial has no list here: any mode other than Freedom gets the classic levels.
const std::vector<GameLevelDataset>& LevelsOf(GameMode mode) {
    return mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
}

bool IsLevelIndex(const std::vector<GameLevelDataset>& levels, int index) {
    return index >= 0 && index < static_cast<int>(levels.size());
}

}  // namespace

void Coordinator::Reflect(Reflector& r) {
    r.Required("_userInterfaceManager", _userInterfaceManager);
    r.Required("_gameLevelCoordinator", _gameLevelCoordinator);
    r.Required("_musicSourceController", _musicSourceController);
    r.Required("_characterStyleManager", _characterStyleManager);
    r.Required("_cameraController", _cameraController);
    r.Required("_adsManager", _adsManager);
    r.Required("_jumpRecorder", _jumpRecorder);
    // The menu's back button, shown only over a paused level.
    r.Operation("ResumeLevel", this, &Coordinator::ResumeLevel);
}

void Coordinator::OnDestroy() {
    // The loader's event outlives every runtime; a coordinator gone with its test runtime must not
    // stay subscribed to it.
    if (_locationLoadedSubscription) LocationLoader::OnLocationLoaded.Unsubscribe(_locationLoadedSubscription);
}

// Setting _isInit is what makes later start calls return early. Both start methods call this
// before their first Load, so the handlers are subscribed by the time that move hides the
// interface.
void Coordinator::Begin() {
    _isInit = true;
    _locationLoadedSubscription = LocationLoader::OnLocationLoaded.Subscribe([this] { LocationLoader_OnLocationLoaded(); });
    _allHidedSubscription = _userInterfaceManager->AllHided.Subscribe([this] { UserInterfaceManager_AllHided(); });
    _allShowedSubscription = _userInterfaceManager->AllShowed.Subscribe([this] { UserInterfaceManager_AllShowed(); });
    _gameLevelCoordinator->Init();
}

void Coordinator::StartTheGame() {
    if (_isInit) return;
    Begin();
    if (GameDatabase::gameSettings().isTutorialCompleted) {
        LoadMenu(GameDatabase::lastGameLevelStandardIndex(), false);
    } else {
        // Seen from this moment: closing the game during the tutorial does not bring it back.
        GameDatabase::CompleteTutorial();
        LoadTutorialLevel();
    }
}

void Coordinator::StartTheGameAt(const GameStartShortcut& shortcut) {
    // Delegated before the _isInit test and Begin: StartTheGame does both itself, and would return
    // at once if Begin had already run here.
    if (shortcut.target == GameStartShortcut::Target::None) {
        StartTheGame();
        return;
    }
    if (_isInit) return;
    Begin();
    switch (shortcut.target) {
        case GameStartShortcut::Target::Level: LoadLevel(shortcut.levelIndex, shortcut.gameMode); break;
        case GameStartShortcut::Target::Tutorial: LoadTutorialLevel(); break;
        default: LoadMenu(GameDatabase::lastGameLevelStandardIndex(), false); break;
    }
}

// Both checks come before anything is changed, so a refused call leaves the move in progress, its
// index and SelectedGameMode as they were. The index is checked against the list of the mode
// passed in, not of the mode selected so far.
void Coordinator::LoadLevel(int levelIndex, GameMode gameMode) {
    if (_loadTarget != GameLoadTarget::None) return;
    if (!IsLevelIndex(LevelsOf(gameMode), levelIndex)) return;
    _loadTarget = GameLoadTarget::Level;
    _musicSourceController->StopMusic();
    _currentLevelIndexOnLoad = levelIndex;
    SelectedGameMode = gameMode;
    _userInterfaceManager->HideAll();
}

void Coordinator::LoadTutorialLevel() {
    if (_loadTarget != GameLoadTarget::None) return;
    _loadTarget = GameLoadTarget::Tutorial;
    _musicSourceController->StopMusic();
    _currentLevelIndexOnLoad = 0;
    _userInterfaceManager->HideAll();
}

// Unlike the other two Load methods this one does not test _loadTarget, which is how it takes over
// from a move under way: the handlers still to come read the new target.
void Coordinator::LoadMenu(int backgroundLevelIndex, bool fastMenu) {
    _loadTarget = fastMenu ? GameLoadTarget::FastMenu : GameLoadTarget::Menu;
    if (fastMenu) {
        ShowMenu(true);
        return;
    }
    _musicSourceController->StopMusic();
    // The background is a classic level's location; an index from elsewhere falls back to the first.
    _currentLevelIndexOnLoad = IsLevelIndex(GameDatabase::gameLevels(), backgroundLevelIndex) ? backgroundLevelIndex : 0;
    _userInterfaceManager->HideAll();
}

// Meaningful only during a Level, Tutorial or Menu move; otherwise it returns -1, which must not
// be used as an index. The level lists are read unchecked here because LoadLevel and LoadMenu have
// already limited the index. For a level, SelectedGameMode must still be the mode that index was
// checked against.
int Coordinator::LocationIndexOfLoad() const {
    const std::size_t i = static_cast<std::size_t>(_currentLevelIndexOnLoad);
    switch (_loadTarget) {
        case GameLoadTarget::Level: return LevelsOf(SelectedGameMode)[i].data->locationNumber();
        case GameLoadTarget::Tutorial: return GameDatabase::tutorialLevelData()->LocationIndex();
        case GameLoadTarget::Menu: return GameDatabase::gameLevels()[i].data->locationNumber();
        default: return -1;
    }
}

// The interface can also be hidden when no move is under way; the target is then None and no
// location is loaded.
void Coordinator::UserInterfaceManager_AllHided() {
    switch (_loadTarget) {
        case GameLoadTarget::Level:
        case GameLoadTarget::Tutorial:
        case GameLoadTarget::Menu: LocationLoader::LoadLocation(LocationIndexOfLoad()); break;
        default: break;
    }
}

void Coordinator::LocationLoader_OnLocationLoaded() {
    // Refreshed before the switch, because the methods called from it work on
    // _currentGameLocation.
    _currentGameLocation = LocationLoader::CurrentLocation();
    switch (_loadTarget) {
        case GameLoadTarget::Level:
        case GameLoadTarget::Tutorial: ShowGameLevel(); break;
        case GameLoadTarget::Menu:
            SetCurrentLocationActive(false);
            ShowMenu(false);
            break;
        default: break;
    }
}

void Coordinator::SetCurrentLocationActive(bool active) {
    // The pointer is null until a first location has loaded, and the menu or a resume may ask
    // before that.
    if (_currentGameLocation) _currentGameLocation->gameObject()->SetActive(active);
}

void Coordinator::ShowMenu(bool fast) {
    Time::SetTimeScale(MENU_TIME_SCALE);
    _userInterfaceManager->EnableMenuPage(fast);
    _cameraController->SetTarget(nullptr);
    _cameraController->transform()->SetEulerAngles(Vector3(0.0f));
    SocialSystemManager::SendScoreToLeaderboard(GameDatabase::totalScore());
    SetCurrentLocationActive(false);
    if (fast) {
        _gameLevelCoordinator->StandCharacterForFastMenu();
        // The level's music plays on under the menu.
        _loadTarget = GameLoadTarget::None;
        _adsManager->ShowInterstitialAd();
        return;
    }
    // No level runs under this menu (it ended, or none was played since the start): the character
    // stands dressed at the background level's start, with the location's data given for its look,
    // so the clothes page shows it as a level would.
    if (_currentGameLocation) {
        // LocationIndexOfLoad still works here because the target stays Menu until the interface
        // has been shown.
        _currentGameLocation->SetLocationData(GameDatabase::locations()[static_cast<std::size_t>(LocationIndexOfLoad())]);
    }
    _characterStyleManager->DressUpCharacter();
    _gameLevelCoordinator->StandCharacterForMenu(_currentLevelIndexOnLoad);
    const auto& menu = GameDatabase::menuSettingsData();
    _musicSourceController->ChangeAudioClip(menu->backgroundMusic(), menu->backgroundMusicVolume());
    _musicSourceController->StartMusic();
    _userInterfaceManager->ShowAll();
}

// Runs for the Level and Tutorial targets only, so the else branch below is the tutorial. The
// location gets its data before Reload, and both come before the level starts.
void Coordinator::ShowGameLevel() {
    _characterStyleManager->DressUpCharacter();
    _userInterfaceManager->EnableGamePage();
    SetCurrentLocationActive(true);

    const int locationIndex = LocationIndexOfLoad();
    const AssetRef<LocationData>& location = GameDatabase::locations()[static_cast<std::size_t>(locationIndex)];
    if (_currentGameLocation) {
        _currentGameLocation->SetLocationData(location);
        _currentGameLocation->Reload();
    }
    // Nothing of an earlier level can be replayed in this one.
    _jumpRecorder->ResetRecorder();

    // The last level is remembered per mode, and the classic one is what StartTheGame later puts
    // behind the menu. The tutorial changes neither.
    if (_loadTarget == GameLoadTarget::Level) {
        if (SelectedGameMode == GameMode::Freedom)
            GameDatabase::ChangeLastLevelFreedomIndex(_currentLevelIndexOnLoad);
        else
            GameDatabase::ChangeLastLevelStandardIndex(_currentLevelIndexOnLoad);
        _gameLevelCoordinator->StartGameLevel(_currentLevelIndexOnLoad, SelectedGameMode, true);
    } else {
        _gameLevelCoordinator->StartGameLevel(0, GameMode::Tutorial, false);
    }

    _musicSourceController->ChangeAudioClip(location->backgroundMusic(), location->backgroundMusicVolume());
    _musicSourceController->StartMusic();
    _userInterfaceManager->ShowAll();
}

void Coordinator::UserInterfaceManager_AllShowed() {
    // The target has to be read before it is cleared: only the slow menu shows its ad here, the
    // fast one having done so in ShowMenu. Once it is None, new level and tutorial loads are
    // accepted again.
    if (_loadTarget == GameLoadTarget::Menu) _adsManager->ShowInterstitialAd();
    _loadTarget = GameLoadTarget::None;
}

// No load target is set, as the level's location is still loaded and only hidden; it is made
// active again before the level continues.
void Coordinator::ResumeLevel() {
    _userInterfaceManager->EnableGamePage();
    SetCurrentLocationActive(true);
    if (_currentGameLocation) _currentGameLocation->Reload();
    _gameLevelCoordinator->ResumeLevel();
}

}  // namespace salto
