// The best jumps kept as files: a landed classic jump is remembered when it is scored and offered
// to the archive once its recording has stopped, so the file holds the landing and what follows it.
#include <ctime>

#include "engine/core/Time.h"
#include "game/data/GameDatabase.h"
#include "game/level/BestJumpArchive.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"

namespace salto {

void GameLevelCoordinator::NoteRecordingStarted() {
    _recordingStartTime = Time::unscaledTime();
    _recordingStartFrame = Time::frameCount();
    _keptJumpCandidate.pending = false;
}

void GameLevelCoordinator::NoteKeptJumpCandidate(int jumpIndex, int jumpScore, int flipCount) {
    if (_currentGameMode != GameMode::Standard) return;
    _keptJumpCandidate = {true, jumpIndex, jumpScore, flipCount};
}

void GameLevelCoordinator::OfferRecordedJump() {
    if (!_keptJumpCandidate.pending) return;
    _keptJumpCandidate.pending = false;
    const JumpRecord* record = _jumpRecorder->jumpRecord();
    if (!record || record->recordedFrameCount() <= 0 || BestJumpArchive::directory().empty()) return;

    JumpFileInfo info;
    info.levelIndex = _currentGameLevelIndex;
    info.jumpIndex = _keptJumpCandidate.jumpIndex;
    info.mode = GameMode::Standard;
    info.score = _keptJumpCandidate.score;
    info.flipCount = _keptJumpCandidate.flipCount;
    info.clothIndex = GameDatabase::currentClothIndex();
    info.skinColorIndex = GameDatabase::currentSkinColorIndex();
    info.hairColorIndex = GameDatabase::currentHairColorIndex();
    info.date = static_cast<std::int64_t>(std::time(nullptr));
    // The recorder samples once per rendered frame, so the file says how long a frame took here.
    const std::uint64_t frames = Time::frameCount() - _recordingStartFrame;
    if (frames > 0) {
        const double perFrame = (Time::unscaledTime() - _recordingStartTime) / static_cast<double>(frames);
        if (perFrame > 0.0 && perFrame <= 1.0) info.secondsPerFrame = static_cast<float>(perFrame);
    }
    // Written by the archive's own thread: the flush to the disk takes longer than a frame.
    BestJumpArchive::Offer(info, *record);
}

}  // namespace salto
