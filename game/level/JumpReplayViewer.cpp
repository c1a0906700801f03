/*
 * Replays a saved jump in a loop, with pause and single-frame stepping, by calling JumpRecorder's
 * pose, cue and smoke methods directly. The record must already hold the jump when Begin is
 * called; Begin finds the scene's components, hides the level's own play and shows frame 0. After
 * that Update advances one recorded frame per call, and the buttons work on the same _frame and
 * _paused. Going forward plays the effects of the frames passed, while going back restarts the
 * camera from the beginning.
 */
#include "game/level/JumpReplayViewer.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/character/CameraController.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/ui/GameplayPage.h"
#include "game/world/Coin.h"
#include "game/world/Flag.h"

namespace salto {

SALTO_REGISTER_COMPONENT(JumpReplayViewer);

namespace {

constexpr int WORD_LEVEL = 7;
constexpr int WORD_SCORE = 14;

// Looks the language up on each call, and returns a std::string so the pieces can be joined with
// plus.
std::string Word(int number) {
    return std::string(Localization::GetWord(GameDatabase::currentLanguageIndex(), number));
}

}  // namespace

void JumpReplayViewer::Reflect(Reflector& r) {
    r.Required("_pauseButtonIcon", _pauseButtonIcon);
    r.Required("_pauseSprite", _pauseSprite);
    r.Required("_playSprite", _playSprite);
    r.Required("_infoText", _infoText);
    r.Required("_frameText", _frameText);
    r.Operation("PauseButtonTouchDown", this, &JumpReplayViewer::PauseButtonTouchDown);
    r.Operation("PreviousFrameButtonTouchDown", this, &JumpReplayViewer::PreviousFrameButtonTouchDown);
    r.Operation("NextFrameButtonTouchDown", this, &JumpReplayViewer::NextFrameButtonTouchDown);
    r.Operation("QuitButtonTouchDown", this, &JumpReplayViewer::QuitButtonTouchDown);
}

// Gives 0 before Begin has found a recorder, which lets the pause button refresh the texts that
// early.
int JumpReplayViewer::frameCount() const {
    return _recorder && _recorder->jumpRecord() ? _recorder->jumpRecord()->recordedFrameCount() : 0;
}

// Returns an empty string on success, otherwise the reason. After a failure on a new viewer _begun
// stays false, so Update and the step buttons do nothing.
std::string JumpReplayViewer::Begin(const JumpFileInfo& info) {
    Runtime& rt = runtime();
    _recorder = rt.FindComponent<JumpRecorder>();
    _character = rt.FindComponent<Character>();
    _camera = rt.FindComponent<CameraController>();
    if (!_recorder || !_recorder->jumpRecord() || !_character || !_camera)
        return "the game scene has no character, camera or jump recorder";
    if (frameCount() <= 0) return "the jump has no frames";
    _info = info;

    // Nothing of the level's own play shows over the replay but the zone the jump landed in: the
    // level may stand on another of its jumps, so the flags are set from the file's jump.
    std::vector<GameplayPage*> pages;
    rt.FindComponents(pages);
    for (GameplayPage* p : pages) p->gameObject()->SetActive(false);
    std::vector<Flag*> flags;
    rt.FindComponents(flags);
    for (Flag* f : flags) f->gameObject()->SetActive(false);
    std::vector<Coin*> coins;
    rt.FindComponents(coins);
    for (Coin* c : coins) c->gameObject()->SetActive(false);
    _level = rt.FindComponent<GameLevelCoordinator>();
    // ShowLandingZoneOf is reached only if mode and level match the file; otherwise the replay
    // runs without zone or flag crackers.
    _showsLandingZone = _level && _level->currentGameMode() == info.mode &&
                        _level->currentGameLevelIndex() == info.levelIndex && _level->ShowLandingZoneOf(info.jumpIndex);
    // A running animator would write its own pose over the recorded one.
    _character->DisableAnimator();

    _begun = true;
    Restart(true);
    return "";
}

// The order matters: the camera gets its settings and target, the pelvis is posed at frame 0, and
// only then does the camera jump to it. Snapping before the pose would aim at the pelvis of the
// previous frame.
void JumpReplayViewer::Restart(bool withEffects) {
    const JumpRecord& rec = *_recorder->jumpRecord();
    _camera->SetJumpLandingPoint(rec.CameraJumpLandingPoint);
    _camera->SetOffset(rec.CameraOffset);
    _camera->SetMinY(rec.CameraMinY);
    _camera->SetTarget(_character->GetMainPelvisTransform());
    _frame = 0;
    if (_showsLandingZone) _level->StopFlagCrackers();
    _recorder->PoseFrame(0);
    _camera->SetTargetWithFastTranslate();
    if (withEffects) PlayEffectsOf(0);
    UpdateTexts();
}

void JumpReplayViewer::ShowFrameAt(int frameIndex) {
    if (!_begun) return;
    const int n = frameCount();
    if (frameIndex < 0 || frameIndex >= n) return;
    if (frameIndex < _frame) {
        Restart(true);  // the camera snaps back to the start of the jump
        // Restart has already posed frame 0 and played its effects.
        if (frameIndex == 0) return;
    }
    // Going from frame 10 to 13 plays the effects of 11, 12 and 13 but poses only 13. Asking for
    // the current frame plays nothing again.
    for (int f = _frame + 1; f <= frameIndex; ++f) PlayEffectsOf(f);
    _frame = frameIndex;
    _recorder->PoseFrame(_frame);
    UpdateTexts();
}

// Matches frames by equality, so a frame that is skipped loses its effects. Two cues on one frame
// both play at once, unlike in JumpRecorder's own replay.
void JumpReplayViewer::PlayEffectsOf(int frameIndex) {
    const JumpRecord& rec = *_recorder->jumpRecord();
    for (int i = 0; i < rec.recordedAudioEffectFrameCount(); ++i)
        if (rec.audioEffectRecord(i).JumpFrameIndex == frameIndex) _recorder->PlayCue(i);
    if (rec.isLandingEffectRecorded() && rec.landingEffectFrame() == frameIndex) {
        _recorder->ShowLandingEffect();
        // Only landings inside the zone are kept, so the flags fire with the smoke as they did.
        if (_showsLandingZone) _level->PlayFlagCrackers();
    }
}

void JumpReplayViewer::Update() {
    if (!_begun || _paused || _manualStepping) return;
    // With 120 frames, 119 is the last one shown; the next call starts over at 0 with effects.
    const int next = _frame + 1;
    if (next >= frameCount())
        Restart(true);
    else
        ShowFrameAt(next);
}

void JumpReplayViewer::PauseButtonTouchDown() {
    _paused = !_paused;
    UpdateTexts();
}

// Stepping pauses: a step is for looking at one frame.
void JumpReplayViewer::PreviousFrameButtonTouchDown() {
    if (!_begun) return;
    _paused = true;
    const int n = frameCount();
    // Wraps around: from frame 0 of 120 it goes to 119.
    const int target = _frame > 0 ? _frame - 1 : n - 1;
    // Back is a silent jump to the start, then straight to the frame.
    Restart(false);
    // Set directly, because ShowFrameAt would play every effect from the start up to the target.
    _frame = target;
    _recorder->PoseFrame(_frame);
    UpdateTexts();
}

void JumpReplayViewer::NextFrameButtonTouchDown() {
    if (!_begun) return;
    _paused = true;
    // Stepping past the end wraps to frame 0 silently, while an ordinary step plays the new
    // frame's effects.
    if (_frame + 1 >= frameCount())
        Restart(false);
    else
        ShowFrameAt(_frame + 1);
}

void JumpReplayViewer::QuitButtonTouchDown() { runtime().Quit(); }

void JumpReplayViewer::UpdateTexts() {
    // The icon shows what a press will do, so a paused replay shows the play sprite.
    if (_pauseButtonIcon) _pauseButtonIcon->SetSprite(_paused ? _playSprite : _pauseSprite);
    if (_infoText)
        _infoText->SetText(Word(WORD_LEVEL) + " " + std::to_string(_info.levelIndex + 1) + " - " +
                           std::to_string(_info.jumpIndex + 1) + "    " + Word(WORD_SCORE) + " " +
                           std::to_string(_info.score));
    // Indices are 0-based and shown from 1: frame 0 of 120 reads "1 / 120".
    if (_frameText) _frameText->SetText(std::to_string(_frame + 1) + " / " + std::to_string(frameCount()));
}

}  // namespace salto
