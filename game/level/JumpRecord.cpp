#include "game/level/JumpRecord.h"

#include <algorithm>
#include <utility>

namespace salto {

JumpRecord::JumpRecord(int transformPartCount)
    : _transformPartCount(std::max(transformPartCount, 0)),
      _jumpRecordFrames(MAX_FRAME_COUNT),
      _resizeTempJumpRecordFrames(RESIZE_FRAME_COUNT_MAX) {
    for (JumpRecordFrame& f : _jumpRecordFrames) f.Init(_transformPartCount);
    // The scratch entries stay empty: they only borrow the frames' arrays while the ring is reordered.
}

void JumpRecord::Clear() {
    _recordedFrameCount = 0;
    _resizeFrameIndex = 0;
    _recordedAudioEffectFrameCount = 0;
    _isLandingEffectRecorded = false;
    _isResized = false;
}

void JumpRecord::SetTargetTransformParts(std::span<Transform* const> targetTransformParts) {
    _targetTransformParts = targetTransformParts;
}

void JumpRecord::ChangeIsFrameResizeState(bool state) {
    _isFrameResize = state;
    // A wrapped ring is full: the frames after the wind-up are appended behind it.
    if (!state && _isResized) _recordedFrameCount = RESIZE_FRAME_COUNT_MAX;
}

void JumpRecord::RecordAudioEffect(int soundSourceIndex, int audioEffectIndex) {
    if (_recordedAudioEffectFrameCount >= MAX_AUDIO_EFFECT_COUNT) return;
    _audioEffectRecords[static_cast<std::size_t>(_recordedAudioEffectFrameCount)] = {soundSourceIndex, audioEffectIndex,
                                                                                     LastFrameIndex()};
    ++_recordedAudioEffectFrameCount;
}

void JumpRecord::RecordLandingEffect(const Vector3& position) {
    _landingEffectPosition = position;
    _isLandingEffectRecorded = true;
    _landingEffectFrame = LastFrameIndex();
}

void JumpRecord::RecordFrame() {
    const int n = _recordedFrameCount;
    if (n >= MAX_FRAME_COUNT) return;
    if (!_isFrameResize) {
        _recordedFrameCount = n + 1;
        WriteSlot(n);
    } else if (n < RESIZE_FRAME_COUNT_MAX) {
        if (_isResized) _resizeFrameIndex = n;
        _recordedFrameCount = n + 1;
        WriteSlot(n);
    } else {
        // Wrap. The count stays 0, so the next frame lands in slot 0 again and counts as frame 1.
        _recordedFrameCount = 0;
        _isResized = true;
        _resizeFrameIndex = 0;
        WriteSlot(0);
    }
}

void JumpRecord::WriteSlot(int slot) {
    if (_targetTransformParts.empty()) return;
    JumpRecordFrame& f = _jumpRecordFrames[static_cast<std::size_t>(slot)];
    f.PelvisPosition = _targetTransformParts[0]->position();
    // A shorter part list than the record was made for leaves the missing parts as they were.
    const std::size_t count = std::min(f.TransformPartQuaternions.size(), _targetTransformParts.size());
    Quaternion* out = f.TransformPartQuaternions.data();
    for (std::size_t i = 0; i < count; ++i) out[i] = _targetTransformParts[i]->rotation();
}

void JumpRecord::BuildRecord() {
    if (!_isResized) return;
    _isResized = false;
    const int r = _resizeFrameIndex;
    if (r > RESIZE_FRAME_COUNT_MAX - 2) return;  // the newest frame already sits in the last slot

    // Swapping hands over a frame's quaternion array and takes back an empty one, so every array
    // stays owned exactly once and nothing is allocated.
    auto swapFrames = [](JumpRecordFrame& a, JumpRecordFrame& b) {
        std::swap(a.PelvisPosition, b.PelvisPosition);
        a.TransformPartQuaternions.swap(b.TransformPartQuaternions);
    };
    auto frame = [this](int i) -> JumpRecordFrame& { return _jumpRecordFrames[static_cast<std::size_t>(i)]; };
    auto temp = [this](int i) -> JumpRecordFrame& { return _resizeTempJumpRecordFrames[static_cast<std::size_t>(i)]; };

    for (int i = 0; i < RESIZE_FRAME_COUNT_MAX; ++i) swapFrames(temp(i), frame(i));
    // The older lap (slots r + 1 to 199) moves to the front...
    for (int i = r; i <= RESIZE_FRAME_COUNT_MAX - 2; ++i) swapFrames(frame(i - r), temp(i + 1));
    // ...and the newer lap (slots 0 to r) follows it.
    for (int k = 0; k <= r; ++k) swapFrames(frame(RESIZE_FRAME_COUNT_MAX - 1 - r + k), temp(k));
}

}  // namespace salto
