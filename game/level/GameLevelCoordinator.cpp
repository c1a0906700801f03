/*
 * Plays a level as a series of jumps in tutorial, freedom or classic (GameMode::Standard) mode.
 * Init wires the events of the character, pages and recorder once; StartGameLevel then sets up
 * what holds for the whole level and hands over to StartCurrentJump, which prepares one attempt
 * and runs again for each further one. An attempt ends through a load target: Update waits out its
 * time, closes the recording, then restarts the jump or ends the level. _characterSettings (how
 * the figure jumps) and _currentJumpSettings (where and in which way) must be filled before the
 * character and camera are set up from them.
 */
#include "game/level/GameLevelCoordinator.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/audio/SoundSourceController.h"
#include "game/character/CameraController.h"
#include "game/character/Character.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/LocationData.h"
#include "game/data/TutorialLevelData.h"
#include "game/flow/Coordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/ui/GameplayPage.h"
#include "game/ui/ResultPageCompleted.h"
#include "game/ui/ResultPageFailed.h"
#include "game/ui/TutorialPage.h"
#include "game/world/Coin.h"
#include "game/world/CoinCollectedAnimationSystem.h"
#include "game/world/Flag.h"
#include "game/world/SmokeAnimationSystem.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameLevelCoordinator);

void GameLevelCoordinator::Reflect(Reflector& r) {
    r.Required("_soundSourceGameplay0", _soundSourceGameplay0);
    r.Required("_soundSourceGameplay1", _soundSourceGameplay1);
    r.Required("_character", _character);
    r.Required("_coin", _coin);
    r.Required("_coinCollectedAnimationSystem", _coinCollectedAnimationSystem);
    r.Required("_smokeAnimationSystem", _smokeAnimationSystem);
    r.Required("_flags", _flags);
    r.Required("_cameraController", _cameraController);
    r.Required("_jumpRecorder", _jumpRecorder);
    r.Required("_resultPageCompleted", _resultPageCompleted);
    r.Required("_resultPageFailed", _resultPageFailed);
    r.Required("_gameplayPage", _gameplayPage);
    r.Required("_gameCoordinator", _gameCoordinator);
    r.Required("_tutorialPage", _tutorialPage);
    r.Required("_jumpDirectionArrow", _jumpDirectionArrow);
    // The flag loops and PlaceFlags index 0 to 3 without a bounds check, so they rely on this
    // check of the scene.
    r.Check(_flags.size() >= 4, "_flags", "needs the four corner flags of the landing zone");
}

// ---- pure rules ----

float GameLevelCoordinator::JumpPowerFor(int level) {
    // Multiply, then add, in single precision.
    float step = static_cast<float>(level) * SKILL_JUMP_POWER_STEP;
    // Level 0 gives the base alone, and each further level adds one step; no upper limit is
    // applied here. FlipSpeedFor follows the same rule with its own constants.
    return step + SKILL_JUMP_POWER_BASE;
}

float GameLevelCoordinator::FlipSpeedFor(int level) {
    float step = static_cast<float>(level) * SKILL_FLIP_SPEED_STEP;
    return step + SKILL_FLIP_SPEED_BASE;
}

CharacterJumpType GameLevelCoordinator::ToCharacterJumpType(JumpType jumpType, bool isHandstand) {
    // By name, never by number: the two enumerations number Straight differently.
    switch (jumpType) {
        // The handstand matters for a standard jump only; bar and straight jumps keep their own
        // type even when it is set.
        case JumpType::Standard: return isHandstand ? CharacterJumpType::FromHands : CharacterJumpType::Standard;
        case JumpType::HorizontalBar: return CharacterJumpType::HorizontalBar;
        case JumpType::Straight: return CharacterJumpType::Straight;
    }
    // Reached only by a value outside the cases above, which is treated as a standard jump.
    return CharacterJumpType::Standard;
}

// ---- lifecycle ----

void GameLevelCoordinator::Init() {
    // A second pass would subscribe every handler again, and one button press would then run its
    // handler twice.
    if (_isInit) return;
    _character->JumpFailed += [this](Vector3 p) { _character_JumpFailed(p); };
    _character->JumpSuccessful += [this](JumpResult r) { _character_JumpSuccessful(r); };
    _character->OnCoinCollected += [this] { _character_OnCoinCollected(); };
    _character->OnJumped += [this] { _character_OnJumped(); };
    GameplayPage& p = *_gameplayPage;
    p.JumpButtonDown += [this] { _gameplayPageManager_JumpButtonDown(); };
    p.JumpButtonUp += [this] { _gameplayPageManager_JumpButtonUp(); };
    p.ChangeLookDirectionButtonUp += [this] { _gameplayPage_ChangeLookDirectionButtonUp(); };
    p.ChangeFlipTypeButtonUp += [this] { _gameplayPage_ChangeFlipTypeButtonUp(); };
    p.ChangeFirstTrickButtonUp += [this] { _gameplayPage_ChangeFirstTrickButtonUp(); };
    p.ChangeTwoTrickButtonUp += [this] { _gameplayPage_ChangeTwoTrickButtonUp(); };
    p.FirstFlipButtonDown += [this] { _gameplayPage_FirstFlipButtonDown(); };
    p.FirstFlipButtonUp += [this] { _gameplayPage_FirstFlipButtonUp(); };
    p.TwoFlipButtonDown += [this] { _gameplayPage_TwoFlipButtonDown(); };
    p.TwoFlipButtonUp += [this] { _gameplayPage_TwoFlipButtonUp(); };
    p.NextJumpButtonUp += [this] { _gameplayPage_NextJumpButtonUp(); };
    p.PrevJumpButtonUp += [this] { _gameplayPage_PrevJumpButtonUp(); };
    p.JumpReplayButtonDown += [this] { _gameplayPage_JumpReplayButtonDown(); };
    p.SlowMotionButtonDown += [this] { _gameplayPage_SlowMotionButtonDown(); };
    p.OnMenuButtonTouchDown += [this] { _gameplayPage_OnMenuButtonTouchDown(); };
    p.OnLevelRestartButtonTouchDown += [this] { _gameplayPage_OnLevelRestartButtonTouchDown(); };
    _resultPageCompleted->OnHomeButtonClick += [this] { _resultPage_HomeButtonUp(); };
    _resultPageCompleted->OnRetryButtonClick += [this] { _resultPage_RetryButtonUp(); };
    _resultPageCompleted->OnNextLevelButtonClick += [this] { _resultPage_NextLevelButtonUp(); };
    _resultPageFailed->OnHomeButtonClick += [this] { _resultPage_HomeButtonUp(); };
    _resultPageFailed->OnRetryButtonClick += [this] { _resultPage_RetryButtonUp(); };
    _jumpRecorder->Init();
    _jumpRecorder->OnShowingDidFinish += [this] { _jumpRecorder_OnShowingDidFinish(); };
    _tutorialPage->SkipTutorialButtonDown += [this] { _tutorialPage_SkipTutorialButtonDown(); };
    _isInit = true;
}

// Brings back the default stance: looking back, backflip, no handstand. The swap count is cleared
// along with the look direction and handstand, so that no part of an earlier choice remains.
void GameLevelCoordinator::ResetCharacterSettings() {
    _characterSettings->lookDirection = LookDirection::Back;
    _characterSettings->flipType = FlipType::Backflip;
    _isHandstand = false;
    _lookDirectionSwapCount = 0;
}

// The settings hold computed values, not skill levels, so a changed skill has no effect on them
// until this runs again. StartGameLevel and ResumeLevel both call it.
void GameLevelCoordinator::ApplySkillFactors() {
    _characterSettings->jumpPower = JumpPowerFor(GameDatabase::skills().jumpPower);
    _characterSettings->flipSpeed = FlipSpeedFor(GameDatabase::skills().flipSpeed);
}

// Trick numbers are list indexes plus one, and 0 means no trick is chosen. The search starts at
// index 1, so number 1 is never picked here: with index 1 locked and index 2 unlocked the result
// is 3. A number already chosen is kept, and with nothing unlocked it stays 0.
void GameLevelCoordinator::ChooseDefaultSecondTrick() {
    if (_twoTrickNumber != 0) return;
    const auto& tricks = GameDatabase::tricks();
    for (std::size_t i = 1; i < tricks.size(); ++i)
        if (tricks[i].unlocked) {
            _twoTrickNumber = static_cast<int>(i) + 1;
            return;
        }
}

// Slow motion counts in freedom mode only. The factor is always applied to the full gameplay scale
// and not to the current one, so repeated calls do not slow the game further. In other modes a
// slow motion choice left from freedom mode has no effect.
void GameLevelCoordinator::ApplyGameplayTimeScale() {
    float s = _maxGameplayTimeScale;
    if (_currentGameMode == GameMode::Freedom) {
        if (_targetSlowMotionMode == 1) s = _maxGameplayTimeScale * SLOW_MOTION_FACTOR_1;
        if (_targetSlowMotionMode == 2) s = _maxGameplayTimeScale * SLOW_MOTION_FACTOR_2;
    }
    Time::SetTimeScale(s);
}

static const char* SlowMotionText(int mode) {
    switch (mode) {
        case 1: return "x0.75";
        case 2: return "x0.5";
        default: return "x1";
    }
}

// The steps build on each other: the mode's data comes first, then the optional reset, then the
// mode's own character values, which must win over the reset, and last the first jump, which reads
// them all. Outside the tutorial, gameLevelIndex must be a valid index into the mode's level list,
// as it is not checked. Pass false for isCharacterSettingsReset to keep the player's look
// direction, flip type and handstand, as the restart button does.
void GameLevelCoordinator::StartGameLevel(int gameLevelIndex, GameMode gameMode, bool isCharacterSettingsReset) {
    // 1.
    _isCameraFastTranslate = true;
    _currentGameMode = gameMode;
    _currentGameLevelIndex = gameLevelIndex;
    _currentJumpIndex = 0;
    // A candidate still pending from earlier play is dropped, so it does not carry over into the
    // level that starts now.
    _keptJumpCandidate.pending = false;
    _jumpDirectionArrow->gameObject()->SetActive(false);
    // 2.
    if (gameMode == GameMode::Tutorial) {
        // Hung on the pelvis so that the arrow moves with the figure. The angles and position set
        // next are local to that parent, which is why the parent is set first.
        _jumpDirectionArrow->SetParent(_character->GetMainPelvisTransform(), true);
        _jumpDirectionArrow->SetLocalEulerAngles({-180, 0, 0});
        _jumpDirectionArrow->SetLocalPosition({0, -1.6f, 0});
        _jumpCountInCurrentLevel = GameDatabase::tutorialLevelData()->levelJumpCount();
        _bestScore = 0;
    } else {
        // Takes the arrow back from the character, where a tutorial played before may have left
        // it.
        _jumpDirectionArrow->SetParent(transform(), true);
        const auto& list = gameMode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
        // This points into the database's list and copies nothing, so the list must not be rebuilt
        // while the level is in use. The tutorial branch leaves the pointer as it was, so in
        // tutorial mode it may be null or belong to an earlier level.
        _currentGameLevel = &list[static_cast<std::size_t>(gameLevelIndex)];
        _jumpCountInCurrentLevel = _currentGameLevel->data->levelJumpCount();
        _bestScore = _currentGameLevel->bestScore;
        const auto& location =
            GameDatabase::locations()[static_cast<std::size_t>(_currentGameLevel->data->locationNumber())];
        _gameplayPage->SetJumpResultNotificationPanelColor(GameDatabase::gameSettings().selectedDayTime == DayTime::Night
                                                               ? location->jumpResultNotificationScoreBackgroundNight()
                                                               : location->jumpResultNotificationScoreBackgroundDay());
    }
    // 3.
    _score = 0;
    _lifeCount = 3;
    _dontUpdateCoinPosition = false;
    // 4.
    _resultPageCompleted->gameObject()->SetActive(false);
    _resultPageFailed->gameObject()->SetActive(false);
    _gameplayPage->gameObject()->SetActive(true);
    // 5.
    _maxGameplayTimeScale = Configuration::JUMP_TIME_SCALE;
    Time::SetTimeScale(_maxGameplayTimeScale);
    // 6.
    if (isCharacterSettingsReset) ResetCharacterSettings();
    // 7.
    if (gameMode == GameMode::Tutorial) {
        // Fixed values replace the player's skill levels, so the tutorial jumps the same whatever
        // has been bought. They come after the optional reset; the look direction is set later,
        // for each tutorial jump, in StartCurrentJump.
        _characterSettings->flipType = FlipType::Backflip;
        _characterSettings->jumpPower = TUTORIAL_JUMP_POWER;
        _characterSettings->flipSpeed = TUTORIAL_FLIP_SPEED;
        _firstTrickNumber = 1;
        // Cleared so that ChooseDefaultSecondTrick below picks anew: the first unlocked trick
        // after number 1, or none.
        _twoTrickNumber = 0;
        _tutorialPage->gameObject()->SetActive(true);
    } else {
        ApplySkillFactors();
        _tutorialPage->gameObject()->SetActive(false);
    }
    // 8.
    ChooseDefaultSecondTrick();
    // 9.
    _gameplayPage->SetActiveFreeModeButtonsPanel(false);
    // 10.
    if (gameMode == GameMode::Tutorial) {
        for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->gameObject()->SetActive(true);
        _coin->gameObject()->SetActive(false);
        _gameplayPage->SetActiveLevelResultPanel(false);
    } else if (gameMode == GameMode::Freedom) {
        for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
        _coin->gameObject()->SetActive(false);
        _gameplayPage->SetActiveLevelResultPanel(false);
        // The slow motion mode is not reset by a level start, so the button's label has to be
        // brought in line with it.
        _gameplayPage->SetSlowMotionButtonText(SlowMotionText(_targetSlowMotionMode));
    } else {
        // The coin is not touched in this branch; StartCurrentJump calls PlaceCoin for each
        // classic jump.
        for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->gameObject()->SetActive(true);
        _gameplayPage->SetActiveLevelResultPanel(true);
        _gameplayPage->ClearStatusBar();
    }
    // 11.
    StartCurrentJump();
}

// Moves to another jump of the running level without touching score or lives. Indexes are
// zero-based: with 5 jumps, 0 to 4 are accepted, while -1 and 5 are ignored, as is any call during
// the tutorial.
void GameLevelCoordinator::StartJumpAt(int jumpIndex) {
    if (_currentGameMode == GameMode::Tutorial || jumpIndex < 0 || jumpIndex >= _jumpCountInCurrentLevel) return;
    _currentJumpIndex = jumpIndex;
    _isCameraFastTranslate = true;
    StartCurrentJump();
}

// For classic and freedom levels only: the tutorial does not set _currentGameLevel and reads its
// jumps from its own data.
const JumpData& GameLevelCoordinator::CurrentJumpData() const {
    return _currentGameLevel->data->GetJumpData(_currentJumpIndex);
}

// Aims at the middle of the landing zone in x, with the height and depth of its left end: ends at
// x 4 and 10 give 4 + 6 * 0.5 = 7. The start position and jump type are read from
// _currentJumpSettings, so those must already be those of the new jump.
void GameLevelCoordinator::SetUpCamera(const Vector3& L, const Vector3& R, float cameraOffsetZ, float cameraMinY) {
    _cameraJumpLandingPoint = {L.x + (R.x - L.x) * 0.5f, L.y, L.z};
    _cameraController->SetJumpLandingPoint(_cameraJumpLandingPoint);
    _cameraMinY = cameraMinY;
    _cameraController->SetMinY(_cameraMinY);
    // The jump's depth, or more where a high start over a low landing would cut the figure at the
    // top; the whole jump keeps that depth, so the camera does not move away as the figure flies.
    const Character::StartReach reach = Character::StartReachFor(_currentJumpSettings.jumpType);
    const float depth = CameraController::DepthToShowStart(cameraOffsetZ, _cameraController->fieldOfView(),
                                                           _currentJumpSettings.startPosition, reach.top, reach.pelvis,
                                                           _cameraJumpLandingPoint, 0.0f, _cameraMinY);
    _cameraOffset = {0, 0, depth};
    _cameraController->SetOffset(_cameraOffset);
}

// Passes the camera the span from the start height to the figure's highest point, and a sideways
// reach. With a reach of 1.5 at the top and 0.5 at the pelvis, a start at height 3 gives a span of
// 3 to 4.5 and 1 to the side. It describes the start position, so ResumeLevel calls it only while
// the jump is still being prepared.
void GameLevelCoordinator::KeepStartInView() {
    const Vector3& start = _currentJumpSettings.startPosition;
    const Character::StartReach reach = Character::StartReachFor(_currentJumpSettings.jumpType);
    // Sideways the figure reaches as far from its pelvis as its highest point is above it.
    _cameraController->KeepInView(start.y, start.y + reach.top, start.x, reach.top - reach.pelvis);
    _cameraController->SetCovers(_gameplayPage->topRow());
}

// Flags 0 and 1 mark the left end, 2 and 3 the right, each pair spread by flagOffsetZ to both
// sides in z. Ends at x 4 and 10 with z 0 and an offset of 2 give (4, 2), (4, -2), (10, 2) and
// (10, -2) in x and z. The height comes from the left end for all four, so a different height of
// the right end is ignored.
void GameLevelCoordinator::PlaceFlags(const Vector3& L, const Vector3& R, float flagOffsetZ) {
    float y = L.y - FLAG_DROP;
    _flags[0]->transform()->SetPosition({L.x, y, L.z + flagOffsetZ});
    _flags[1]->transform()->SetPosition({L.x, y, L.z - flagOffsetZ});
    _flags[2]->transform()->SetPosition({R.x, y, R.z + flagOffsetZ});
    _flags[3]->transform()->SetPosition({R.x, y, R.z - flagOffsetZ});
}

// Shows the flags at any jump of a classic level without making it the current one. In other
// modes, without a level or with an index out of range, the flags are hidden and the result is
// false. Crackers are stopped first in either case, so none keeps playing on a flag that is moved
// or hidden.
bool GameLevelCoordinator::ShowLandingZoneOf(int jumpIndex) {
    const bool hasZone = _currentGameMode == GameMode::Standard && _currentGameLevel && jumpIndex >= 0 &&
                         jumpIndex < _jumpCountInCurrentLevel;
    StopFlagCrackers();
    if (hasZone) {
        const JumpData& jd = _currentGameLevel->data->GetJumpData(jumpIndex);
        PlaceFlags(jd.leftLandingPoint(), jd.rightLandingPoint(), jd.flagOffsetZ());
    }
    for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->gameObject()->SetActive(hasZone);
    return hasZone;
}

void GameLevelCoordinator::PlayFlagCrackers() {
    for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->PlayCrackerAnimation();
}

void GameLevelCoordinator::StopFlagCrackers() {
    for (int i = 0; i < 4; ++i) _flags[static_cast<std::size_t>(i)]->StopCrackerAnimation();
}

// Prepares one attempt at _currentJumpIndex, both for a new jump and for a repeated one. Score and
// lives are left alone, since they belong to the level. The jump settings are filled first because
// the camera and the character read them.
void GameLevelCoordinator::StartCurrentJump() {
    // 1.
    _coinCollectedAnimationSystem->transform()->SetPosition({0, 0, 0});
    _coinCollectedAnimationSystem->gameObject()->SetActive(false);
    _smokeAnimationSystem->transform()->SetPosition({0, 0, 0});
    _smokeAnimationSystem->gameObject()->SetActive(false);
    // 2.
    if (_currentGameMode == GameMode::Tutorial) {
        _tutorialJumpData = &GameDatabase::tutorialLevelData()->GetTutorialJumpData(_currentJumpIndex);
        _currentJumpSettings.jumpDirection = _tutorialJumpData->jumpDirection();
        _currentJumpSettings.jumpType = _tutorialJumpData->characterJumpType();
        _currentJumpSettings.startPosition = _tutorialJumpData->characterStartPosition();
        // Each tutorial jump dictates its look direction; in the other modes the player's own
        // choice stays.
        _characterSettings->lookDirection = _tutorialJumpData->lookDirection();
        const Vector3& L = _tutorialJumpData->leftLandingPoint();
        const Vector3& R = _tutorialJumpData->rightLandingPoint();
        SetUpCamera(L, R, _tutorialJumpData->cameraOffsetZ(), _tutorialJumpData->cameraMinY());
        StopFlagCrackers();
        PlaceFlags(L, R, _tutorialJumpData->flagOffsetZ());
    } else {
        const JumpData& jd = CurrentJumpData();
        _currentJumpSettings.jumpDirection = jd.jumpDirection();
        // The handstand is read here, at the start of the attempt, to turn a standard jump into
        // one from the hands.
        _currentJumpSettings.jumpType = ToCharacterJumpType(jd.jumpType(), _isHandstand);
        _currentJumpSettings.startPosition = jd.characterStartPosition();
        _currentJumpSettings.landingPointLeftX = jd.leftLandingPoint().x;
        _currentJumpSettings.landingPointRightX = jd.rightLandingPoint().x;
        SetUpCamera(jd.leftLandingPoint(), jd.rightLandingPoint(), jd.cameraOffsetZ(), jd.cameraMinY());
    }
    // 3.
    _loadTarget = GameplayLoadTarget::None;
    // With the target cleared and the timer at zero, a wait left over from the attempt before
    // cannot end this one.
    _timer = 0;
    // 4.
    _character->gameObject()->SetActive(true);
    // Done once, on the first jump, when StartGameLevel has already filled the settings. StartJump
    // needs it to have run.
    if (!_character->isInit()) _character->Init(*_characterSettings);
    _character->StartJump(_currentJumpSettings);
    // The jump has just been started, so ResumeLevel must not start it a second time.
    _characterStandsForMenu = false;
    // 5.
    _cameraController->SetEulerAngles({0, 0, 0});
    _cameraController->SetTarget(_character->GetMainPelvisTransform());
    KeepStartInView();
    // Wanted at a level start and after StartJumpAt, where the view may have to move far. Update
    // clears the flag before it repeats a jump. This comes after the target and the start view are
    // set, since both decide where the camera has to go.
    if (_isCameraFastTranslate) _cameraController->SetTargetWithFastTranslate();
    // 6.
    Time::SetTimeScale(_maxGameplayTimeScale);
    _mainJumpButtonPressCount = 0;
    // 7.
    if (_currentGameMode == GameMode::Standard) {
        const JumpData& jd = CurrentJumpData();
        StopFlagCrackers();
        PlaceFlags(jd.leftLandingPoint(), jd.rightLandingPoint(), jd.flagOffsetZ());
        PlaceCoin();
    }
    // 8.
    if (_currentGameMode == GameMode::Freedom) {
        _gameplayPage->SetActiveFreeModeButtonsPanel(true);
        // Has to follow the full scale set in step 6, which would otherwise undo the chosen slow
        // motion at every new attempt.
        ApplyGameplayTimeScale();
    }
    // 9.
    if (_currentGameMode == GameMode::Tutorial) {
        _gameplayPage->SetActiveJumpSettingButtonsPanel(false);
        _gameplayPage->SetActiveGeneralPanel(false);
        SetTutorialJumpProgressStep(TutorialStep::WaitForFirstTouch);
    } else {
        _gameplayPage->SetActiveJumpSettingButtonsPanel(true);
        _gameplayPage->SetActiveGeneralPanel(true);
        // The first value is true from the second classic jump on (index 1 and up), never in
        // freedom mode.
        _gameplayPage->UpdateGeneralPage(_currentGameMode == GameMode::Standard && _currentJumpIndex > 0,
                                         _jumpRecorder->GetShowReadyStatus());
    }
    // 10.
    _gameplayPage->SetActiveJumpButton(true);
    _gameplayPage->SetActiveGameFirstTrickButton(false);
    _gameplayPage->SetActiveGameTwoTrickButton(false);
    _gameplayPage->HideJumpResultNotification();
    _gameplayPage->UnpressFirstTrickButton();
    UpdateJumpSettingButtons();
}

// Carries out the pending load target once _timer has reached _loadTime. The time is tested before
// it is advanced: with a load time of 0.5 and frames of 0.25, two frames add up and the third
// acts, while a load time of 0 acts at once. LoadMenu is not handled here and stays pending.
void GameLevelCoordinator::Update() {
    if (_loadTarget == GameplayLoadTarget::None || _loadTarget == GameplayLoadTarget::LoadMenu) return;
    if (_timer >= _loadTime) {
        GameplayLoadTarget target = _loadTarget;
        // Cleared before the switch, so the target runs once and a new one set by the steps below
        // is not wiped out.
        _loadTarget = GameplayLoadTarget::None;
        // The recording is closed and offered before the switch, because a restarted jump would
        // refill the recorder.
        _jumpRecorder->StopRecording();
        OfferRecordedJump();
        switch (target) {
            case GameplayLoadTarget::RestartCurrentJump:
                _isCameraFastTranslate = false;
                StartCurrentJump();
                break;
            case GameplayLoadTarget::LevelFailed: LevelFailed(); break;
            case GameplayLoadTarget::LevelCompleted: LevelCompleted(); break;
            default: break;
        }
    } else {
        _timer += Time::deltaTime();
    }
}

void GameLevelCoordinator::_gameplayPage_OnLevelRestartButtonTouchDown() {
    // Starts the whole level over from its first jump, with score 0 and three lives, but keeps the
    // player's stance.
    StartGameLevel(_currentGameLevelIndex, _currentGameMode, false);
}

// Returns to the running level without resetting its jump index, score or lives. A figure that was
// only standing for the menu begins its jump anew from the stored settings; otherwise the jump
// goes on in the state it was in.
void GameLevelCoordinator::ResumeLevel() {
    if (_characterStandsForMenu) {
        _characterStandsForMenu = false;
        _character->StartJump(_currentJumpSettings);
    }
    // Puts back the gameplay speed, including a slow motion chosen in freedom mode, and then aims
    // the camera at the figure again.
    ApplyGameplayTimeScale();
    _cameraController->SetTarget(_character->GetMainPelvisTransform());
    if (_character->jumpState() == JumpState::Prepare) KeepStartInView();
    // Skill levels and unlocked tricks may have changed in the meantime; the values are taken over
    // before the buttons are redrawn from them.
    ApplySkillFactors();
    ChooseDefaultSecondTrick();
    UpdateJumpSettingButtons();
    // The menu may have spent or paid coins; the coin line would show the total from before it.
    _gameplayPage->UpdateCoinCollectedInfo();
}

}  // namespace salto
