#pragma once
// The samples of one jump, in storage allocated once at construction: up to MAX_FRAME_COUNT frames
// of the pelvis position and every recorded part's world rotation, two sound cues and the landing
// effect. A wind-up that lasts as long as the player holds the button is kept as a ring of its last
// RESIZE_FRAME_COUNT_MAX frames, put into time order by BuildRecord.
#include <array>
#include <span>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/level/JumpRecordAudioEffect.h"
#include "game/level/JumpRecordFrame.h"

namespace salto {

class JumpRecord {
public:
    static constexpr int MAX_FRAME_COUNT = 4000;
    static constexpr int RESIZE_FRAME_COUNT_MAX = 200;
    static constexpr int MAX_AUDIO_EFFECT_COUNT = 2;

    explicit JumpRecord(int transformPartCount);
    JumpRecord(const JumpRecord&) = delete;
    JumpRecord& operator=(const JumpRecord&) = delete;

    void Clear();
    // The parts sampled from now on; element 0 is the pelvis. The list is referenced, not copied:
    // it must outlive its use here.
    void SetTargetTransformParts(std::span<Transform* const> targetTransformParts);
    void ChangeIsFrameResizeState(bool state);
    // Both stamp the cue or effect with the last recorded frame.
    void RecordAudioEffect(int soundSourceIndex, int audioEffectIndex);
    void RecordLandingEffect(const Vector3& position);
    void RecordFrame();
    // Puts a wrapped wind-up ring into time order.
    void BuildRecord();

    int recordedFrameCount() const { return _recordedFrameCount; }
    bool isFrameResize() const { return _isFrameResize; }
    int recordedAudioEffectFrameCount() const { return _recordedAudioEffectFrameCount; }
    const Vector3& landingEffectPosition() const { return _landingEffectPosition; }
    int landingEffectFrame() const { return _landingEffectFrame; }
    bool isLandingEffectRecorded() const { return _isLandingEffectRecorded; }
    int transformPartCount() const { return _transformPartCount; }
    const std::vector<JumpRecordFrame>& jumpRecordFrames() const { return _jumpRecordFrames; }
    const JumpRecordAudioEffect& audioEffectRecord(int i) const {
        return _audioEffectRecords[static_cast<std::size_t>(i)];
    }

    // Camera of the recorded jump, restored for its replay.
    Vector3 CameraJumpLandingPoint{0.0f};
    float CameraMinY = 0.0f;
    Vector3 CameraOffset{0.0f};

private:
    // Saved jumps are read straight into the record's storage, so a loaded jump allocates nothing.
    friend class JumpFile;

    void WriteSlot(int slot);
    int LastFrameIndex() const { return _recordedFrameCount > 0 ? _recordedFrameCount - 1 : 0; }

    int _transformPartCount;
    int _recordedFrameCount = 0;
    bool _isFrameResize = false;
    std::vector<JumpRecordFrame> _jumpRecordFrames;
    std::vector<JumpRecordFrame> _resizeTempJumpRecordFrames;
    std::array<JumpRecordAudioEffect, MAX_AUDIO_EFFECT_COUNT> _audioEffectRecords{};
    int _recordedAudioEffectFrameCount = 0;
    Vector3 _landingEffectPosition{0.0f};
    int _landingEffectFrame = 0;
    bool _isLandingEffectRecorded = false;
    std::span<Transform* const> _targetTransformParts;
    int _resizeFrameIndex = 0;
    bool _isResized = false;
};

}  // namespace salto
