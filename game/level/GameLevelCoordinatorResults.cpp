// The end of a classic level and the ways out of a level.
#include "engine/platform/Preferences.h"
#include "game/audio/SoundSourceController.h"
#include "game/data/GameDatabase.h"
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

void GameLevelCoordinator::_resultPage_RetryButtonUp() { StartGameLevel(_currentGameLevelIndex, _currentGameMode, false); }

void GameLevelCoordinator::_resultPage_NextLevelButtonUp() {
    // The scene-flow coordinator loads the next level's location with a fade; until it exists the
    // next level starts in place, which is what the development entry needs. A level load forgets
    // the recorded jump, so the new level's first jump offers no replay of the level before.
    int next = _currentGameLevelIndex + 1;
    const auto& list = _currentGameMode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
    if (next >= static_cast<int>(list.size())) return;
    _jumpRecorder->ResetRecorder();
    StartGameLevel(next, _currentGameMode, true);
}

void GameLevelCoordinator::_resultPage_HomeButtonUp() {
    _jumpRecorder->ResetRecorder();
    ResetCharacterSettings();
    // Going back to the menu is the scene-flow coordinator's job; without it the level starts over.
    StartGameLevel(_currentGameLevelIndex, _currentGameMode, false);
}

void GameLevelCoordinator::_gameplayPage_OnMenuButtonTouchDown() {
    // The menu over the hidden level comes with the scene-flow coordinator; nothing to do here yet.
}

}  // namespace salto
