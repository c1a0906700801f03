// Jump controls: the jump button, the in-flight trick buttons, the jump-setting buttons, the replay
// button and, in freedom mode, the jump choice and slow motion.
#include "engine/core/Time.h"
#include "game/audio/SoundSourceController.h"
#include "game/character/CameraController.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/ui/GameplayPage.h"
#include "game/world/Coin.h"
#include "game/world/Flag.h"

namespace salto {

// The press count steers the button: 0 waits at the start, 1 means the button is held for the
// jump, 2 means it was released and further presses are tricks. A press while the count is 1 does
// nothing. The tutorial has its own handler and never touches the count here.
void GameLevelCoordinator::_gameplayPageManager_JumpButtonDown() {
    if (_currentGameMode == GameMode::Tutorial) {
        TutorialJumpButtonDown();
        return;
    }
    if (_mainJumpButtonPressCount == 2) {
        // In the air the jump button doubles as the first trick button, unless that button is held.
        if (_gameplayPage->GetFirstTrickButtonPressState()) return;
        _gameplayPage->PressFirstTrickButton();
        _character->DoTrick(_firstTrickNumber);
    } else if (_mainJumpButtonPressCount == 0) {
        _mainJumpButtonPressCount = 1;
        _gameplayPage->SetActiveJumpSettingButtonsPanel(false);
        _gameplayPage->SetActiveGameFirstTrickButton(true);
        _gameplayPage->SetActiveGameTwoTrickButton(true);
        if (_currentGameMode == GameMode::Freedom) _gameplayPage->SetActiveFreeModeButtonsPanel(false);
        // Recording starts before the character gets the touch, so the press and what follows it
        // fall inside the record.
        StartJumpRecording();
        _gameplayPage->SetActiveGeneralPanel(false);
        _character->JumpButtonTouch();
    }
}

// The first release moves the count from 1 to 2 and sends the character the same JumpButtonTouch
// as the press did, so the two calls must stay paired. Later releases end a trick. With the count
// at 0 a release has no effect.
void GameLevelCoordinator::_gameplayPageManager_JumpButtonUp() {
    if (_currentGameMode == GameMode::Tutorial) {
        TutorialJumpButtonUp();
        return;
    }
    if (_mainJumpButtonPressCount == 1) {
        _mainJumpButtonPressCount = 2;
        _character->JumpButtonTouch();
        // StartJumpRecording turns this flag on for bar and straight starts; it must not outlast
        // the hold, so the release clears it.
        if (_jumpRecorder->jumpRecord()->isFrameResize()) _jumpRecorder->jumpRecord()->ChangeIsFrameResizeState(false);
    } else if (_mainJumpButtonPressCount == 2) {
        if (_gameplayPage->GetFirstTrickButtonActiveState()) return;
        _gameplayPage->UnpressFirstTrickButton();
        _character->FromTrickToFly();
    }
}

// Both trick buttons end through the same FromTrickToFly, which is not told which button was let
// go.
void GameLevelCoordinator::_gameplayPage_FirstFlipButtonDown() { _character->DoTrick(_firstTrickNumber); }
void GameLevelCoordinator::_gameplayPage_FirstFlipButtonUp() { _character->FromTrickToFly(); }
void GameLevelCoordinator::_gameplayPage_TwoFlipButtonDown() { _character->DoTrick(_twoTrickNumber); }
void GameLevelCoordinator::_gameplayPage_TwoFlipButtonUp() { _character->FromTrickToFly(); }

void GameLevelCoordinator::StartJumpRecording() {
    bool resize = _currentJumpSettings.jumpType == CharacterJumpType::HorizontalBar ||
                  _currentJumpSettings.jumpType == CharacterJumpType::Straight;
    _jumpRecorder->jumpRecord()->ChangeIsFrameResizeState(resize);
    // The camera values go into the record because the replay reads them back from there, not from
    // the jump that is current by then.
    _jumpRecorder->StartRecording(_cameraJumpLandingPoint, _cameraMinY, _cameraOffset);
    // Stamps the time and frame from which OfferRecordedJump averages the frame length, and drops
    // a candidate left from an earlier recording.
    NoteRecordingStarted();
}

void GameLevelCoordinator::_character_OnJumped() {
    _cameraController->StopKeepingInView();
    _soundSourceGameplay0->PlayAudioClip(0);
    // The sound is noted in the record as well as played, so the record carries it too.
    _jumpRecorder->jumpRecord()->RecordAudioEffect(0, 0);
}

void GameLevelCoordinator::_gameplayPage_ChangeLookDirectionButtonUp() {
    _characterSettings->lookDirection =
        _characterSettings->lookDirection == LookDirection::Back ? LookDirection::Front : LookDirection::Back;
    _dontUpdateCoinPosition = true;
    _isCameraFastTranslate = true;
    // The direction flips on each press while the count runs 0, 1, 2, 3, 0, so four presses cover
    // both directions on the feet and on the hands. From Back at 0: Front on the feet, Back on the
    // hands, Front on the hands, then Back on the feet again.
    _lookDirectionSwapCount = _lookDirectionSwapCount == 3 ? 0 : _lookDirectionSwapCount + 1;
    _isHandstand = _lookDirectionSwapCount == 2 || _lookDirectionSwapCount == 3;
    StartCurrentJump();
}

// Unlike a change of look direction, this needs no restart: the setting is changed first, then the
// waiting character and the buttons are updated in place.
void GameLevelCoordinator::_gameplayPage_ChangeFlipTypeButtonUp() {
    _characterSettings->flipType =
        _characterSettings->flipType == FlipType::Backflip ? FlipType::Frontflip : FlipType::Backflip;
    _character->UpdateFlipSideDirection();
    UpdateJumpSettingButtons();
}

// Walks forward from current, wrapping after n, to the first unlocked number that differs from
// other. With four tricks, 4 locked, current 2 and other 3, it rejects 3 and 4 and returns 1. An
// empty list returns current.
int GameLevelCoordinator::NextTrickNumber(int current, int other, const std::vector<bool>& unlocked) {
    const int n = static_cast<int>(unlocked.size());
    if (n == 0) return current;
    int k = current;
    int c = current;
    for (int i = 0; i < n; ++i) {
        c = k == n ? 1 : k + 1;
        // A number outside 1..n (should not happen) is never accepted, only passed on.
        bool ok = c >= 1 && c <= n && unlocked[static_cast<std::size_t>(c - 1)] && c != other;
        if (ok) return c;
        k = c;
    }
    // After n rejections a current within 1..n has come full circle, so the button keeps its
    // trick.
    return c;
}

int GameLevelCoordinator::ChangeTrickNumber(int current, int other) const {
    const auto& tricks = GameDatabase::tricks();
    std::vector<bool> unlocked(tricks.size());
    // Index i holds trick number i + 1. The flags are read anew on each call, so a trick unlocked
    // meanwhile is found.
    for (std::size_t i = 0; i < tricks.size(); ++i) unlocked[i] = tricks[i].unlocked;
    return NextTrickNumber(current, other, unlocked);
}

void GameLevelCoordinator::_gameplayPage_ChangeFirstTrickButtonUp() {
    // Each button passes the other's number as the excluded one, which keeps the two from landing
    // on the same trick.
    _firstTrickNumber = ChangeTrickNumber(_firstTrickNumber, _twoTrickNumber);
    UpdateJumpSettingButtons();
}

void GameLevelCoordinator::_gameplayPage_ChangeTwoTrickButtonUp() {
    _twoTrickNumber = ChangeTrickNumber(_twoTrickNumber, _firstTrickNumber);
    UpdateJumpSettingButtons();
}

void GameLevelCoordinator::UpdateJumpSettingButtons() {
    bool handstand = false;
    if (_currentGameMode == GameMode::Tutorial) {
        if (!_tutorialJumpData) return;
        CharacterJumpType t = _tutorialJumpData->characterJumpType();
        if (t == CharacterJumpType::HorizontalBar || t == CharacterJumpType::Straight) return;
        handstand = t == CharacterJumpType::FromHands;
    } else {
        // _isHandstand can stay set while the jump changes, so it counts here only for a standard
        // jump; bar and straight starts show no handstand.
        handstand = _isHandstand && CurrentJumpData().jumpType() == JumpType::Standard;
    }
    _gameplayPage->UpdateJumpSettingsButtons(_characterSettings->lookDirection, _characterSettings->flipType,
                                             _firstTrickNumber, _twoTrickNumber, handstand);
}

void GameLevelCoordinator::_gameplayPage_PrevJumpButtonUp() {
    // Wraps at both ends: with five jumps, previous from 0 gives 4 and next from 4 gives 0. The
    // level must have at least one jump.
    _currentJumpIndex = _currentJumpIndex == 0 ? _jumpCountInCurrentLevel - 1 : _currentJumpIndex - 1;
    _isCameraFastTranslate = false;
    StartCurrentJump();
}

void GameLevelCoordinator::_gameplayPage_NextJumpButtonUp() {
    _currentJumpIndex = _currentJumpIndex + 1 == _jumpCountInCurrentLevel ? 0 : _currentJumpIndex + 1;
    _isCameraFastTranslate = false;
    StartCurrentJump();
}

void GameLevelCoordinator::_gameplayPage_SlowMotionButtonDown() {
    _targetSlowMotionMode = _targetSlowMotionMode == 2 ? 0 : _targetSlowMotionMode + 1;
    // The scale is taken from the maximum, not from the current scale, so the factors don't
    // multiply up: a maximum of 1.2 gives 1.2, 0.9, 0.6 and then 1.2 again.
    float s = _maxGameplayTimeScale;
    const char* text = "x1";
    if (_targetSlowMotionMode == 1) {
        s = _maxGameplayTimeScale * SLOW_MOTION_FACTOR_1;
        text = "x0.75";
    } else if (_targetSlowMotionMode == 2) {
        s = _maxGameplayTimeScale * SLOW_MOTION_FACTOR_2;
        text = "x0.5";
    }
    Time::SetTimeScale(s);
    _gameplayPage->SetSlowMotionButtonText(text);
}

void GameLevelCoordinator::_gameplayPage_JumpReplayButtonDown() {
    _gameplayPage->gameObject()->SetActive(false);
    for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
    // Remembered before hiding, so that a coin already inactive does not reappear after the
    // replay.
    _isCoinEnabled = _coin->gameObject()->activeSelf();
    _coin->gameObject()->SetActive(false);
    const JumpRecord& rec = *_jumpRecorder->jumpRecord();
    _cameraController->SetJumpLandingPoint(rec.CameraJumpLandingPoint);
    _cameraController->SetOffset(rec.CameraOffset);
    _cameraController->SetMinY(rec.CameraMinY);
    _cameraController->SetTarget(_character->GetMainPelvisTransform());
    // Comes after the landing point, offset, minimum height and target, so the fast move uses the
    // recorded jump's values.
    _cameraController->SetTargetWithFastTranslate();
    _character->DisableAnimator();
    _jumpRecorder->ShowLastRecord();
}

// Undoes the hiding done for the replay, then restarts the current jump, since the replay took
// over the camera and the character. Flags and coin return only in standard mode.
void GameLevelCoordinator::_jumpRecorder_OnShowingDidFinish() {
    _isCameraFastTranslate = false;
    if (_currentGameMode == GameMode::Standard) {
        for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->gameObject()->SetActive(true);
        if (_isCoinEnabled) _coin->gameObject()->SetActive(true);
    }
    _gameplayPage->gameObject()->SetActive(true);
    _dontUpdateCoinPosition = true;
    StartCurrentJump();
}

}  // namespace salto
