// What a finished jump is worth: the landing-zone test, the jump score, hearts and coins.
#include <string>

#include "engine/core/Random.h"
#include "game/audio/SoundSourceController.h"
#include "game/character/CameraController.h"
#include "game/character/Character.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/ui/GameplayPage.h"
#include "game/world/Coin.h"
#include "game/world/CoinCollectedAnimationSystem.h"
#include "game/world/Flag.h"
#include "game/world/SmokeAnimationSystem.h"

namespace salto {

// A landing counts when the x of either landing point, or of the midpoint between them, lies
// strictly between L and R, so a point exactly on an edge does not count by itself. The midpoint
// covers a stance wider than the zone: with L = 10, R = 12 and points at 9 and 13, neither end is
// inside, but m = 9 + 4 * 0.5 = 11 is. L has to be the smaller bound, or no test can pass.
bool GameLevelCoordinator::IsInsideLandingZone(float L, float R, const JumpResult& result) {
    const float a = result.landingPointLeft.x;
    const float b = result.landingPointRight.x;
    const float m = a + (b - a) * 0.5f;
    return (L < a && a < R) || (L < b && b < R) || (L < m && m < R);
}

// Height multiplies the base plus r, while each flip adds a flat amount, so a flip is worth the
// same at any height. The final cast drops the fraction: 149.9 becomes 149.
int GameLevelCoordinator::JumpScore(float r, float h, int f) {
    float s = (r + SCORE_HEIGHT_BASE) * h;
    if (f >= 1) s = s + static_cast<float>(f) * static_cast<float>(TRICK_FLIP_SCORE);
    return static_cast<int>(s * Configuration::JUMP_SCORE_FACTOR);
}

// A score of zero or less, or one so small that its scaled value truncates to 0, still earns one
// coin. If the factor were 0.01, a score of 50 would scale to 0.5, truncate to 0 and give 1.
int GameLevelCoordinator::CoinCountFromScore(int score) {
    if (score <= 0) return 1;
    int c = static_cast<int>(static_cast<float>(score) * Configuration::COIN_FROM_SCORE_FACTOR);
    if (c > Configuration::MAX_COIN_COUNT_FROM_SCORE) return Configuration::MAX_COIN_COUNT_FROM_SCORE;
    if (c <= 0) return 1;
    return c;
}

int GameLevelCoordinator::GetCoinCountFromScore() const { return CoinCountFromScore(_score); }

// Only modes other than Tutorial and Freedom reach the zone test and can add to the score.
// Tutorial leaves _loadTarget alone because its own step machine moves on to the next jump.
void GameLevelCoordinator::_character_JumpSuccessful(JumpResult jumpResult) {
    // 1.
    _gameplayPage->SetActiveGameFirstTrickButton(false);
    _gameplayPage->SetActiveGameTwoTrickButton(false);
    _jumpRecorder->jumpRecord()->RecordLandingEffect(jumpResult.landingPoint);
    _smokeAnimationSystem->transform()->SetPosition(jumpResult.landingPoint);
    _smokeAnimationSystem->gameObject()->SetActive(true);
    _smokeAnimationSystem->PlayAnimation();
    // 2.
    if (_currentGameMode == GameMode::Tutorial) {
        _soundSourceGameplay0->PlayAudioClip(3);
        PlayFlagCrackers();
        return;
    }
    // 3.
    if (_currentGameMode == GameMode::Freedom) {
        _soundSourceGameplay0->PlayAudioClip(2);
        _jumpRecorder->jumpRecord()->RecordAudioEffect(0, 2);
        _loadTarget = GameplayLoadTarget::RestartCurrentJump;
        return;
    }
    // 4.
    if (IsInsideLandingZone(_currentJumpSettings.landingPointLeftX, _currentJumpSettings.landingPointRightX,
                            jumpResult)) {
        _soundSourceGameplay0->PlayAudioClip(3);
        _jumpRecorder->jumpRecord()->RecordAudioEffect(0, 2);
        PlayFlagCrackers();
        // The score has a random part, so it is drawn once and kept: the total, the candidate and
        // the notification must all show the same number.
        int jumpScore = JumpScore(Random::Range(0.0f, SCORE_RANDOM_MAX), jumpResult.height, jumpResult.flipCount);
        _score += jumpScore;
        NoteKeptJumpCandidate(_currentJumpIndex, jumpScore, jumpResult.flipCount);
        _gameplayPage->UpdateTotalScoreInfo(_score);
        _gameplayPage->ShowJumpResultNotification(
            std::to_string(_currentJumpIndex + 1) + " / " + std::to_string(_jumpCountInCurrentLevel), jumpScore,
            jumpResult.flipCount);
        _dontUpdateCoinPosition = false;
        // The index moves on only after the candidate and the notification have used it. On the
        // third of five jumps it is 2, shown as "3 / 5", and becomes 3, so RestartCurrentJump then
        // means the next jump; after the fifth it is 5 and the level is complete.
        ++_currentJumpIndex;
        _loadTarget = _currentJumpIndex < _jumpCountInCurrentLevel ? GameplayLoadTarget::RestartCurrentJump
                                                                   : GameplayLoadTarget::LevelCompleted;
    } else {
        _soundSourceGameplay0->PlayAudioClip(2);
        _jumpRecorder->jumpRecord()->RecordAudioEffect(0, 2);
        // Missing the zone costs no heart and leaves the index alone, so the same jump is repeated
        // with its coin left as it is.
        _dontUpdateCoinPosition = true;
        _loadTarget = GameplayLoadTarget::RestartCurrentJump;
    }
}

// A collision costs a heart only in Standard mode. Tutorial leaves after the sound, smoke and
// camera change, so it records nothing and requests no load here.
void GameLevelCoordinator::_character_JumpFailed(Vector3 collisionPoint) {
    // 1.
    _soundSourceGameplay0->PlayAudioClip(1);
    _smokeAnimationSystem->transform()->SetPosition(collisionPoint);
    _smokeAnimationSystem->gameObject()->SetActive(true);
    _smokeAnimationSystem->PlayAnimation();
    _cameraController->SetTarget(_character->GetRagdollPelvisTransform());
    // 2.
    if (_currentGameMode == GameMode::Tutorial) return;
    // 3.
    _gameplayPage->SetActiveGameFirstTrickButton(false);
    _gameplayPage->SetActiveGameTwoTrickButton(false);
    _jumpRecorder->jumpRecord()->RecordAudioEffect(0, 1);
    _jumpRecorder->SwapTargetTransformPartsToRagdoll();
    _jumpRecorder->jumpRecord()->RecordLandingEffect(collisionPoint);
    // 4.
    if (_currentGameMode == GameMode::Standard)
        SubtractHeart();
    else
        _loadTarget = GameplayLoadTarget::RestartCurrentJump;
}

void GameLevelCoordinator::SubtractHeart() {
    --_lifeCount;
    // The page is updated before the test so that the last lost heart is shown too.
    _gameplayPage->UpdateHeartCountInfo(_lifeCount);
    if (_lifeCount <= 0) {
        _loadTarget = GameplayLoadTarget::LevelFailed;
    } else {
        _dontUpdateCoinPosition = true;
        _loadTarget = GameplayLoadTarget::RestartCurrentJump;
    }
}

// The flag works for one call: it is cleared here, and the coin keeps both its place and its
// visibility. A coin collected before a failed try therefore stays hidden on the retry and cannot
// be collected twice.
void GameLevelCoordinator::PlaceCoin() {
    if (_dontUpdateCoinPosition) {
        _dontUpdateCoinPosition = false;
        return;
    }
    const JumpData& jd = CurrentJumpData();
    // The count test keeps a jump without coin positions from asking for one; such a jump hides
    // the coin.
    if (Random::Range(0, 101) < Configuration::COIN_SHOW_CHANCE && jd.coinPositionCount() > 0) {
        _coin->transform()->SetPosition(jd.GetCoinPosition(Random::Range(0, jd.coinPositionCount())));
        _coin->gameObject()->SetActive(true);
    } else {
        _coin->gameObject()->SetActive(false);
    }
}

void GameLevelCoordinator::_character_OnCoinCollected() {
    _soundSourceGameplay1->PlayAudioClip(0);
    // The coin is credited at once, so it is kept even if the jump then fails.
    GameDatabase::AddCoins(1);
    _coin->gameObject()->SetActive(false);
    _coinCollectedAnimationSystem->transform()->SetPosition(_coin->transform()->position());
    _coinCollectedAnimationSystem->gameObject()->SetActive(true);
    _coinCollectedAnimationSystem->PlayAnimation();
    _gameplayPage->UpdateCoinCollectedInfo();
}

}  // namespace salto
