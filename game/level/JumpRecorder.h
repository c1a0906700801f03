#pragma once
// Records the last jump once per rendered frame and replays it: the animated model is posed from
// the record frame by frame, the recorded sound cues play on the gameplay sources and the landing
// smoke appears at its frame. After a fall the ragdoll's parts are sampled instead, index for index.
//
// The level coordinator drives it: Init once, StartRecording at the first press of the jump button,
// SwapTargetTransformPartsToRagdoll after a fall, StopRecording when the pause after the jump ends,
// ShowLastRecord from the replay button; OnShowingDidFinish follows the last replayed frame.
//
// Both part lists start with the pelvis and list parents before their children (a replay sets world
// rotations in list order, so a parent set after its child would turn the child again).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/level/JumpRecord.h"
#include "game/level/JumpRecordState.h"

namespace salto {

class SmokeAnimationSystem;
class SoundSourceController;

class JumpRecorder : public Component {
public:
    Event<> OnShowingDidFinish;

    // Once: allocates the record for the number of recorded parts.
    void Init();
    void ResetRecorder();
    // True when a recorded jump can be replayed.
    bool GetShowReadyStatus() const;
    void StartRecording(const Vector3& cameraJumpLandingPoint, float cameraMinY, const Vector3& cameraOffset);
    void StopRecording();
    void SwapTargetTransformPartsToRagdoll();
    // Does nothing without recorded frames.
    void ShowLastRecord();

    // Poses the animated model from recorded frame `frameIndex` (nothing outside the record). The
    // replay of a saved jump drives the pose with it, frame by frame or paused.
    void PoseFrame(int frameIndex);
    // Plays recorded sound cue `cueIndex` on the gameplay source it names, and shows the recorded
    // landing smoke: the replay does it at their frames, and so does the replay of a saved jump.
    void PlayCue(int cueIndex);
    void ShowLandingEffect();

    // Null until Init.
    JumpRecord* jumpRecord() const { return _jumpRecord.get(); }
    JumpRecordState jumpRecordState() const { return _jumpRecordState; }
    bool isInit() const { return _isInit; }
    int frameShownCount() const { return _frameShownCount; }

    void Reflect(Reflector& r) override;
    // Samples after the animators have written the frame's pose.
    void LateUpdate() override;
    // Poses before the camera follows in LateUpdate.
    void Update() override;

private:
    void ShowFrame();

    std::vector<Transform*> _characterTransformParts;
    std::vector<Transform*> _characterRagdollTransformParts;
    std::vector<SoundSourceController*> _gameplaySoundSources;
    SmokeAnimationSystem* _landingEffect = nullptr;

    JumpRecordState _jumpRecordState = JumpRecordState::Wait;
    std::unique_ptr<JumpRecord> _jumpRecord;
    int _frameShownCount = 0;
    int _audioEffectShownCount = 0;
    bool _isLandingEffectShown = false;
    bool _isInit = false;
    std::uint64_t _showStartFrame = 0;
};

}  // namespace salto
