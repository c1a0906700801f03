#pragma once
// Runs one level: a fixed sequence of jumps in the loaded location. Places the character at each
// jump's start, sets up camera, flags, coin and the gameplay page, turns the page's buttons into
// character calls, scores each jump and decides, 2.5 game seconds after it ended, whether the same
// jump is played again, the next one starts, or the level ends.
//
// The source is split by concern: GameLevelCoordinator.cpp (lifecycle), ...Controls.cpp (jump
// controls, tricks, slow motion, replay), ...Scoring.cpp (zone test, score, hearts, coins),
// ...Results.cpp (end of level and the ways out), ...Tutorial.cpp (the guided tutorial's steps,
// its frozen waits and its way out), ...KeptJumps.cpp (the best jumps kept as files).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/CharacterSettings.h"
#include "game/core/GameMode.h"
#include "game/core/JumpResult.h"
#include "game/core/JumpSettings.h"
#include "game/data/GameLevelDataset.h"
#include "game/data/TutorialJumpData.h"

namespace salto {

class SoundSourceController;
class Character;
class Coin;
class CoinCollectedAnimationSystem;
class SmokeAnimationSystem;
class Flag;
class CameraController;
class JumpRecorder;
class ResultPageCompleted;
class ResultPageFailed;
class GameplayPage;
class TutorialPage;
class Coordinator;

enum class GameplayLoadTarget : int { None = 0, RestartCurrentJump = 1, LevelFailed = 2, LevelCompleted = 3, LoadMenu = 4 };

// The guided moves of one tutorial jump. The timed moves (hold, fly, hold the trick, land) end by
// their timers; the waits between them (time frozen) end by the player's touch or release.
struct TutorialStep {
    enum : int {
        WaitForFirstTouch = 0,
        HoldForJump = 1,
        WaitForJumpRelease = 2,
        Fly = 3,
        WaitForTrickTouch = 4,
        HoldTrick = 5,
        WaitForTrickRelease = 6,
        Landing = 7,
        JumpOver = 8,
    };
};

class GameLevelCoordinator : public Component {
public:
    static constexpr float LOAD_TIME = 2.5f;
    static constexpr float SLOW_MOTION_FACTOR_1 = 0.75f;
    static constexpr float SLOW_MOTION_FACTOR_2 = 0.5f;
    static constexpr float SKILL_JUMP_POWER_STEP = 0.07500001f;
    static constexpr float SKILL_FLIP_SPEED_STEP = 0.14166667f;
    static constexpr float SKILL_JUMP_POWER_BASE = 1.15f;
    static constexpr float SKILL_FLIP_SPEED_BASE = 1.1f;
    static constexpr float TUTORIAL_JUMP_POWER = 1.225f;
    static constexpr float TUTORIAL_FLIP_SPEED = 1.2416667f;
    static constexpr float FLAG_DROP = 0.005f;
    static constexpr int TRICK_FLIP_SCORE = 269;
    static constexpr float SCORE_RANDOM_MAX = 50.0f;
    static constexpr float SCORE_HEIGHT_BASE = 100.0f;

    static constexpr int TUTORIAL_TRICK_NUMBER = 1;

    void Reflect(Reflector& r) override;
    void Update() override;
    void FixedUpdate() override;

    // Lifecycle.
    void Init();
    void StartGameLevel(int gameLevelIndex, GameMode gameMode, bool isCharacterSettingsReset);
    void ResumeLevel();
    // For the menu over a finished level (or none since the start): the character, out of any
    // ragdoll, stands in its start pose at the first standing start of classic level
    // gameLevelIndex, where the clothes page shows it. An index outside the list does nothing.
    void StandCharacterForMenu(int gameLevelIndex);
    // For the fast menu over this level, which opens only between jumps: a character waiting on the
    // bar or on its hands stands instead at the level's first standing start; ResumeLevel puts it
    // back on the current start.
    void StandCharacterForFastMenu();
    // Puts the running level on jump `jumpIndex` as a level's first jump starts, the camera on its goal
    // at once, for tools and tests that look at every start. Outside a level's jumps (or in the
    // tutorial) it does nothing.
    void StartJumpAt(int jumpIndex);
    // For a kept jump played back over the running classic level: the four flags stand and show at
    // the landing zone of its jump `jumpIndex`, crackers stopped. Outside the level's jumps, or in a
    // mode without flags, they are hidden and the answer is false.
    bool ShowLandingZoneOf(int jumpIndex);
    // Fires the four flags' crackers, as a landing inside the zone does.
    void PlayFlagCrackers();
    void StopFlagCrackers();
    bool isInit() const { return _isInit; }

    // Pure rules, public so they can be checked on their own.
    static bool IsInsideLandingZone(float leftX, float rightX, const JumpResult& result);
    static int JumpScore(float random0to50, float height, int flipCount);
    static int CoinCountFromScore(int score);
    // Next trick number for a trick button (1-based; the other button's number is excluded).
    static int NextTrickNumber(int current, int other, const std::vector<bool>& unlocked);
    static CharacterJumpType ToCharacterJumpType(JumpType jumpType, bool isHandstand);
    static float JumpPowerFor(int skillLevel);
    static float FlipSpeedFor(int skillLevel);

    // State, readable for the page, tools and tests.
    GameMode currentGameMode() const { return _currentGameMode; }
    int currentGameLevelIndex() const { return _currentGameLevelIndex; }
    int currentJumpIndex() const { return _currentJumpIndex; }
    int jumpCountInCurrentLevel() const { return _jumpCountInCurrentLevel; }
    int lifeCount() const { return _lifeCount; }
    int score() const { return _score; }
    int bestScore() const { return _bestScore; }
    GameplayLoadTarget loadTarget() const { return _loadTarget; }
    int firstTrickNumber() const { return _firstTrickNumber; }
    int twoTrickNumber() const { return _twoTrickNumber; }
    int targetSlowMotionMode() const { return _targetSlowMotionMode; }
    int lookDirectionSwapCount() const { return _lookDirectionSwapCount; }
    bool isHandstand() const { return _isHandstand; }
    int mainJumpButtonPressCount() const { return _mainJumpButtonPressCount; }
    const CharacterSettings& characterSettings() const { return *_characterSettings; }
    const JumpSettings& currentJumpSettings() const { return _currentJumpSettings; }
    Character* character() const { return _character; }
    int tutorialJumpProgressStep() const { return _tutorialJumpProgressStep; }
    bool isProgressHold() const { return _isProgressHold; }
    float progressTimer() const { return _progressTimer; }

private:
    // Lifecycle (GameLevelCoordinator.cpp).
    void StartCurrentJump();
    void ResetCharacterSettings();
    void ApplySkillFactors();
    void ChooseDefaultSecondTrick();
    void PlaceFlags(const Vector3& left, const Vector3& right, float flagOffsetZ);
    void SetUpCamera(const Vector3& left, const Vector3& right, float cameraOffsetZ, float cameraMinY);
    // The start the figure waits on stays in view while the camera glides to it.
    void KeepStartInView();
    void ApplyGameplayTimeScale();
    void _gameplayPage_OnLevelRestartButtonTouchDown();

    // Kept jumps (GameLevelCoordinatorKeptJumps.cpp).
    void NoteRecordingStarted();
    void NoteKeptJumpCandidate(int jumpIndex, int jumpScore, int flipCount);
    // After the recording stops: offers a landed classic jump to the best-jump archive.
    void OfferRecordedJump();

    // Controls (GameLevelCoordinatorControls.cpp).
    void _gameplayPageManager_JumpButtonDown();
    void _gameplayPageManager_JumpButtonUp();
    void _gameplayPage_FirstFlipButtonDown();
    void _gameplayPage_FirstFlipButtonUp();
    void _gameplayPage_TwoFlipButtonDown();
    void _gameplayPage_TwoFlipButtonUp();
    void _gameplayPage_ChangeLookDirectionButtonUp();
    void _gameplayPage_ChangeFlipTypeButtonUp();
    void _gameplayPage_ChangeFirstTrickButtonUp();
    void _gameplayPage_ChangeTwoTrickButtonUp();
    void _gameplayPage_PrevJumpButtonUp();
    void _gameplayPage_NextJumpButtonUp();
    void _gameplayPage_SlowMotionButtonDown();
    void _gameplayPage_JumpReplayButtonDown();
    void _jumpRecorder_OnShowingDidFinish();
    void _character_OnJumped();
    void StartJumpRecording();
    void UpdateJumpSettingButtons();
    int ChangeTrickNumber(int current, int other) const;

    // Scoring (GameLevelCoordinatorScoring.cpp).
    void _character_JumpSuccessful(JumpResult jumpResult);
    void _character_JumpFailed(Vector3 collisionPoint);
    void _character_OnCoinCollected();
    void SubtractHeart();
    int GetCoinCountFromScore() const;
    void PlaceCoin();

    // Results and exits (GameLevelCoordinatorResults.cpp).
    void StandCharacterAtFirstStandingStart(const GameLevelData& level);
    void LevelFailed();
    void LevelCompleted();
    void _resultPage_HomeButtonUp();
    void _resultPage_RetryButtonUp();
    void _resultPage_NextLevelButtonUp();
    void _gameplayPage_OnMenuButtonTouchDown();

    // Tutorial (GameLevelCoordinatorTutorial.cpp).
    void SetTutorialJumpProgressStep(int step);
    void TutorialJumpButtonDown();
    void TutorialJumpButtonUp();
    void _tutorialPage_SkipTutorialButtonDown();
    void LeaveTutorial();

    const JumpData& CurrentJumpData() const;

    // Scene references.
    SoundSourceController* _soundSourceGameplay0 = nullptr;
    SoundSourceController* _soundSourceGameplay1 = nullptr;
    Character* _character = nullptr;
    Coin* _coin = nullptr;
    CoinCollectedAnimationSystem* _coinCollectedAnimationSystem = nullptr;
    SmokeAnimationSystem* _smokeAnimationSystem = nullptr;
    std::vector<Flag*> _flags;
    CameraController* _cameraController = nullptr;
    JumpRecorder* _jumpRecorder = nullptr;
    ResultPageCompleted* _resultPageCompleted = nullptr;
    ResultPageFailed* _resultPageFailed = nullptr;
    GameplayPage* _gameplayPage = nullptr;
    Coordinator* _gameCoordinator = nullptr;
    TutorialPage* _tutorialPage = nullptr;
    Transform* _jumpDirectionArrow = nullptr;

    // State.
    std::unique_ptr<CharacterSettings> _characterSettings = std::make_unique<CharacterSettings>();
    GameMode _currentGameMode = GameMode::Standard;
    JumpSettings _currentJumpSettings{};
    int _currentGameLevelIndex = 0;
    int _currentJumpIndex = 0;
    const GameLevelDataset* _currentGameLevel = nullptr;
    GameplayLoadTarget _loadTarget = GameplayLoadTarget::None;
    int _lifeCount = 0;
    float _loadTime = LOAD_TIME;
    int _score = 0;
    int _bestScore = 0;
    float _timer = 0;
    int _firstTrickNumber = 1;
    int _twoTrickNumber = 0;
    int _mainJumpButtonPressCount = 0;
    int _jumpCountInCurrentLevel = 0;
    Vector3 _cameraJumpLandingPoint{0};
    float _cameraMinY = 0;
    Vector3 _cameraOffset{0};
    const TutorialJumpData* _tutorialJumpData = nullptr;
    int _tutorialJumpProgressStep = 0;
    bool _isProgressHold = false;
    float _progressTimer = 0;
    bool _dontUpdateCoinPosition = false;
    bool _isCoinEnabled = false;
    bool _isInit = false;
    bool _isCameraFastTranslate = false;
    // The fast menu moved the character off the current start (StandCharacterForFastMenu).
    bool _characterStandsForMenu = false;
    float _maxGameplayTimeScale = 0;
    int _targetSlowMotionMode = 0;
    int _lookDirectionSwapCount = 0;
    bool _isHandstand = false;
    // The landed classic jump whose recording is still running (it stops when the post-jump delay ends).
    struct KeptJumpCandidate {
        bool pending = false;
        int jumpIndex = 0;
        int score = 0;
        int flipCount = 0;
    };
    KeptJumpCandidate _keptJumpCandidate;
    double _recordingStartTime = 0;
    std::uint64_t _recordingStartFrame = 0;
};

}  // namespace salto
