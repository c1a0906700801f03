#include "game/level/JumpRecorder.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "game/audio/SoundSourceController.h"
#include "game/world/SmokeAnimationSystem.h"

namespace salto {

SALTO_REGISTER_COMPONENT(JumpRecorder);

void JumpRecorder::Reflect(Reflector& r) {
    r.Required("_characterTransformParts", _characterTransformParts);
    r.Required("_characterRagdollTransformParts", _characterRagdollTransformParts);
    r.Required("_gameplaySoundSources", _gameplaySoundSources);
    r.Required("_landingEffect", _landingEffect);
    r.Check(!_characterTransformParts.empty(), "_characterTransformParts",
            "needs at least the pelvis as its first part");
    // Extra ragdoll parts are never sampled; a missing one would leave its part unrecorded after a fall.
    r.Check(_characterRagdollTransformParts.size() >= _characterTransformParts.size(), "_characterRagdollTransformParts",
            "must list the parts of _characterTransformParts, index for index (" +
                std::to_string(_characterTransformParts.size()) + " parts)");
}

void JumpRecorder::Init() {
    if (_isInit) return;
    _jumpRecord = std::make_unique<JumpRecord>(static_cast<int>(_characterTransformParts.size()));
    _isInit = true;
}

void JumpRecorder::ResetRecorder() {
    if (_jumpRecord) _jumpRecord->Clear();
}

bool JumpRecorder::GetShowReadyStatus() const { return _jumpRecord && _jumpRecord->recordedFrameCount() > 0; }

void JumpRecorder::StartRecording(const Vector3& cameraJumpLandingPoint, float cameraMinY, const Vector3& cameraOffset) {
    if (!_jumpRecord) return;
    _jumpRecord->Clear();
    _jumpRecord->CameraJumpLandingPoint = cameraJumpLandingPoint;
    _jumpRecord->CameraMinY = cameraMinY;
    _jumpRecord->CameraOffset = cameraOffset;
    _jumpRecord->SetTargetTransformParts(_characterTransformParts);
    _jumpRecordState = JumpRecordState::Record;
}

void JumpRecorder::StopRecording() {
    _jumpRecordState = JumpRecordState::Wait;
    if (_jumpRecord) _jumpRecord->BuildRecord();
}

void JumpRecorder::SwapTargetTransformPartsToRagdoll() {
    if (_jumpRecord) _jumpRecord->SetTargetTransformParts(_characterRagdollTransformParts);
}

void JumpRecorder::ShowLastRecord() {
    if (!_jumpRecord || _jumpRecord->recordedFrameCount() <= 0) return;
    _isLandingEffectShown = false;
    _frameShownCount = 0;
    _audioEffectShownCount = 0;
    _jumpRecordState = JumpRecordState::Show;
    _showStartFrame = Time::frameCount();
    ShowFrame();
}

void JumpRecorder::Update() {
    // The first frame was shown when the replay was asked for; showing another in the same frame
    // would skip it, and the replay must run one recorded frame per rendered frame.
    if (_jumpRecordState == JumpRecordState::Show && Time::frameCount() != _showStartFrame) ShowFrame();
}

void JumpRecorder::LateUpdate() {
    if (_jumpRecordState == JumpRecordState::Record) _jumpRecord->RecordFrame();
}

void JumpRecorder::PoseFrame(int frameIndex) {
    if (!_jumpRecord || frameIndex < 0 || frameIndex >= _jumpRecord->recordedFrameCount()) return;
    // The animated model is posed even from frames sampled from the ragdoll: the lists correspond
    // index for index. Parents come before their children in the list, so each world rotation
    // set here is final.
    const JumpRecordFrame& frame = _jumpRecord->jumpRecordFrames()[static_cast<std::size_t>(frameIndex)];
    const std::size_t parts = std::min(_characterTransformParts.size(), frame.TransformPartQuaternions.size());
    if (parts > 0) _characterTransformParts[0]->SetPosition(frame.PelvisPosition);
    for (std::size_t i = 0; i < parts; ++i) _characterTransformParts[i]->SetRotation(frame.TransformPartQuaternions[i]);
}

void JumpRecorder::PlayCue(int cueIndex) {
    if (!_jumpRecord || cueIndex < 0 || cueIndex >= _jumpRecord->recordedAudioEffectFrameCount()) return;
    const JumpRecordAudioEffect& cue = _jumpRecord->audioEffectRecord(cueIndex);
    if (cue.SoundSourceIndex < 0 || cue.SoundSourceIndex >= static_cast<int>(_gameplaySoundSources.size())) return;
    if (SoundSourceController* source = _gameplaySoundSources[static_cast<std::size_t>(cue.SoundSourceIndex)])
        source->PlayAudioClip(cue.AudioEffectIndex);
}

void JumpRecorder::ShowLandingEffect() {
    if (!_jumpRecord || !_landingEffect || !_jumpRecord->isLandingEffectRecorded()) return;
    _landingEffect->transform()->SetPosition(_jumpRecord->landingEffectPosition());
    _landingEffect->gameObject()->SetActive(true);
    _landingEffect->PlayAnimation();
}

void JumpRecorder::ShowFrame() {
    const JumpRecord& record = *_jumpRecord;
    const int c = _frameShownCount;
    if (c >= record.recordedFrameCount()) {
        _jumpRecordState = JumpRecordState::Wait;
        OnShowingDidFinish.Raise();
        return;
    }

    PoseFrame(c);

    // At most one cue per frame: a cue due together with another plays a frame later.
    if (_audioEffectShownCount < record.recordedAudioEffectFrameCount()) {
        const JumpRecordAudioEffect& cue = record.audioEffectRecord(_audioEffectShownCount);
        if (c >= cue.JumpFrameIndex) {
            PlayCue(_audioEffectShownCount);
            ++_audioEffectShownCount;
        }
    }

    if (!_isLandingEffectShown && record.isLandingEffectRecorded() && c >= record.landingEffectFrame()) {
        ShowLandingEffect();
        _isLandingEffectShown = true;
    }

    _frameShownCount = c + 1;
}

}  // namespace salto
