// The guided tutorial: each jump is cut into four moves (hold to wind up, release to take off,
// touch in the air to start the trick and hold it, release to end it). Between the moves the game
// is frozen at time scale 0 and waits for the player; the timed moves count physics-step time, so
// their timers stand still while frozen, and the tutorial page's bar shows how far each has got.
#include "engine/core/Time.h"
#include "game/character/Character.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/TutorialJumpData.h"
#include "game/flow/Coordinator.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/ui/TutorialPage.h"

namespace salto {

void GameLevelCoordinator::SetTutorialJumpProgressStep(int step) {
    _tutorialJumpProgressStep = step;
    switch (step) {
        case TutorialStep::WaitForFirstTouch:
            _progressTimer = 0;
            _isProgressHold = false;
            _tutorialPage->SetActiveSkipTutorialButton(true);
            _tutorialPage->ShowProgressPanel();
            _tutorialPage->SetProgressAmount(0);
            break;
        case TutorialStep::HoldForJump:
            _tutorialPage->SetActiveSkipTutorialButton(false);
            _isProgressHold = true;
            break;
        case TutorialStep::WaitForJumpRelease:
        case TutorialStep::WaitForTrickRelease:
            // The bar stays as last filled: full, the hold is done.
            _progressTimer = 0;
            _isProgressHold = false;
            Time::SetTimeScale(0);
            break;
        case TutorialStep::Fly:
        case TutorialStep::Landing:
            Time::SetTimeScale(Configuration::JUMP_TIME_SCALE);
            _isProgressHold = true;
            _tutorialPage->HideProgressPanel();
            break;
        case TutorialStep::WaitForTrickTouch:
            Time::SetTimeScale(0);
            _progressTimer = 0;
            _isProgressHold = false;
            _tutorialPage->ShowProgressPanel();
            _tutorialPage->SetProgressAmount(0);
            break;
        case TutorialStep::HoldTrick:
            _isProgressHold = true;
            break;
        case TutorialStep::JumpOver:
            if (_currentJumpIndex < _jumpCountInCurrentLevel - 1) {
                ++_currentJumpIndex;
                StartCurrentJump();
            } else {
                LeaveTutorial();
            }
            break;
        default:
            break;  // only stored
    }
}

void GameLevelCoordinator::FixedUpdate() {
    if (_currentGameMode != GameMode::Tutorial || !_isProgressHold || !_tutorialJumpData) return;
    float duration = 0;
    int next = 0;
    switch (_tutorialJumpProgressStep) {
        case TutorialStep::HoldForJump:
            duration = _tutorialJumpData->timerForJump();
            next = TutorialStep::WaitForJumpRelease;
            break;
        case TutorialStep::Fly:
            duration = _tutorialJumpData->timerInFly();
            next = TutorialStep::WaitForTrickTouch;
            break;
        case TutorialStep::HoldTrick:
            duration = _tutorialJumpData->timerForFlip();
            next = TutorialStep::WaitForTrickRelease;
            break;
        case TutorialStep::Landing:
            duration = _tutorialJumpData->timerToEndLanding();
            next = TutorialStep::JumpOver;
            break;
        default:
            return;
    }
    if (_progressTimer < duration) {
        _progressTimer += Time::deltaTime();
        _tutorialPage->SetProgressAmount(_progressTimer / duration);
    } else {
        SetTutorialJumpProgressStep(next);
    }
}

void GameLevelCoordinator::TutorialJumpButtonDown() {
    switch (_tutorialJumpProgressStep) {
        case TutorialStep::WaitForFirstTouch:
            _character->JumpButtonTouch();
            SetTutorialJumpProgressStep(TutorialStep::HoldForJump);
            break;
        case TutorialStep::HoldForJump:
        case TutorialStep::HoldTrick:
            // A hold that was let go early carries on from where it stopped.
            Time::SetTimeScale(Configuration::JUMP_TIME_SCALE);
            break;
        case TutorialStep::WaitForTrickTouch:
            Time::SetTimeScale(Configuration::JUMP_TIME_SCALE);
            _character->DoTrick(TUTORIAL_TRICK_NUMBER);
            SetTutorialJumpProgressStep(TutorialStep::HoldTrick);
            break;
        default:
            break;
    }
}

void GameLevelCoordinator::TutorialJumpButtonUp() {
    switch (_tutorialJumpProgressStep) {
        case TutorialStep::HoldForJump:
        case TutorialStep::HoldTrick:
            // Let go too early: the game waits, frozen, for the next touch.
            Time::SetTimeScale(0);
            break;
        case TutorialStep::WaitForJumpRelease:
            SetTutorialJumpProgressStep(TutorialStep::Fly);
            _character->JumpButtonTouch();
            break;
        case TutorialStep::WaitForTrickRelease:
            SetTutorialJumpProgressStep(TutorialStep::Landing);
            _character->FromTrickToFly();
            break;
        default:
            break;
    }
}

void GameLevelCoordinator::_tutorialPage_SkipTutorialButtonDown() { LeaveTutorial(); }

void GameLevelCoordinator::LeaveTutorial() {
    // The one way out of the tutorial, after its last jump or by skipping it: the menu, with the
    // last classic level's location behind it.
    ResetCharacterSettings();
    _jumpRecorder->ResetRecorder();
    _gameCoordinator->LoadMenu(GameDatabase::lastGameLevelStandardIndex(), false);
}

}  // namespace salto
