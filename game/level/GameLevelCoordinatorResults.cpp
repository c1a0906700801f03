// The end of a classic level and the ways out of a level.
#include "engine/platform/Preferences.h"
#include "game/audio/SoundSourceController.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/flow/Coordinator.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/ui/GameplayPage.h"
#include "game/ui/ResultPageCompleted.h"
#include "game/ui/ResultPageFailed.h"

namespace salto {

void GameLevelCoordinator::LevelFailed() {
    _gameplayPage->gameObject()->SetActive(false);
    _resultPageFailed->gameObject()->SetActive(true);
    _soundSourceGameplay0->PlayAudioClip(4);
    _resultPageFailed->Redraw(_currentGameLevelIndex + 1, _score);
}

void GameLevelCoordinator::LevelCompleted() {
    // A won level gets its own clip, with the crowd's applause; a lost one keeps slot 4.
    _soundSourceGameplay0->PlayAudioClip(5);
    int c = GetCoinCountFromScore();
    {
        // The reward, the next level and the best score are one result: stored whole or not at all,
        // so a process killed half-way cannot keep the coins and lose the unlock (and pay again).
        Preferences::Batch levelResult;
        GameDatabase::AddCoins(c);
        if (_currentGameLevelIndex >= GameDatabase::LevelCompletedCount() - 1)
            GameDatabase::SetLevelCompletedCount(_currentGameLevelIndex + 2);
        if (_score > _bestScore) {
            _bestScore = _score;
            GameDatabase::SetBestScoreForGameLevel(_currentGameLevelIndex, _score);
        }
    }
    _gameplayPage->gameObject()->SetActive(false);
    _resultPageCompleted->gameObject()->SetActive(true);
    _resultPageCompleted->Redraw(_currentGameLevelIndex + 1, _score, _bestScore, c, _lifeCount);
}

void GameLevelCoordinator::StandCharacterForMenu(int gameLevelIndex) {
    const auto& levels = GameDatabase::gameLevels();
    if (gameLevelIndex < 0 || static_cast<std::size_t>(gameLevelIndex) >= levels.size()) return;
    _characterStandsForMenu = false;
    StandCharacterAtFirstStandingStart(*levels[static_cast<std::size_t>(gameLevelIndex)].data);
}

void GameLevelCoordinator::StandCharacterForFastMenu() {
    if (_currentGameMode == GameMode::Tutorial || !_currentGameLevel || _mainJumpButtonPressCount != 0) return;
    const CharacterJumpType start = _currentJumpSettings.jumpType;
    if (start == CharacterJumpType::Standard || start == CharacterJumpType::Straight) return;
    StandCharacterAtFirstStandingStart(*_currentGameLevel->data);
    _characterStandsForMenu = true;
}

void GameLevelCoordinator::StandCharacterAtFirstStandingStart(const GameLevelData& level) {
    const std::vector<JumpData>& jumps = level.jumps();
    if (jumps.empty()) return;
    // Hanging from a bar is no pose to dress in: the first start on the feet, else the first start.
    const JumpData* start = &jumps.front();
    for (const JumpData& jump : jumps)
        if (jump.jumpType() != JumpType::HorizontalBar) {
            start = &jump;
            break;
        }
    JumpSettings standing;
    standing.jumpType = start->jumpType() == JumpType::Straight ? CharacterJumpType::Straight : CharacterJumpType::Standard;
    standing.jumpDirection = start->jumpDirection();
    standing.startPosition = start->characterStartPosition();
    standing.landingPointLeftX = start->leftLandingPoint().x;
    standing.landingPointRightX = start->rightLandingPoint().x;
    _character->gameObject()->SetActive(true);
    if (!_character->isInit()) _character->Init(*_characterSettings);
    // The same placement as a jump's start: ragdoll hidden, bones reset, the standing state played.
    _character->StartJump(standing);
}

void GameLevelCoordinator::_resultPage_RetryButtonUp() { StartGameLevel(_currentGameLevelIndex, _currentGameMode, false); }

void GameLevelCoordinator::_resultPage_NextLevelButtonUp() {
    _gameCoordinator->LoadLevel(_currentGameLevelIndex + 1, _currentGameMode);
}

void GameLevelCoordinator::_resultPage_HomeButtonUp() {
    _jumpRecorder->ResetRecorder();
    ResetCharacterSettings();
    _gameCoordinator->LoadMenu(_currentGameLevelIndex, false);
}

void GameLevelCoordinator::_gameplayPage_OnMenuButtonTouchDown() {
    // The level stays as it is under the menu; the menu's back button resumes it.
    _gameCoordinator->LoadMenu(_currentGameLevelIndex, true);
}

}  // namespace salto
