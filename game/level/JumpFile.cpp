/*
 * Turns a recorded jump and its description into one block of bytes and back, and moves such
 * blocks to and from disk. Encode appends to a ByteWriter, fills in each section's length once its
 * size is known, and ends with a checksum. Decode goes the other way through ByteReader: mark,
 * version and checksum first, then header values, then frames, which are rebuilt by adding up
 * stored changes. Because each frame builds on the one before, both sides must start from zeros
 * and use the same component order and step sizes. Decode changes the caller's info and record
 * only after the last check has passed.
 */
#include "game/level/JumpFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Checksum.h"
#include "engine/platform/AtomicFile.h"
#include "game/level/JumpRecord.h"

namespace salto {

namespace {

// Eight separate characters with no terminating zero, so size() is exactly the number of bytes in
// the file.
constexpr std::array<char, 8> MAGIC = {'S', 'A', 'L', 'T', 'O', 'J', 'M', 'P'};
constexpr std::size_t CHECKSUM_BYTES = 4;

class ByteWriter {
public:
    // Public because Encode needs the current size as an offset, the whole content for the
    // checksum, and finally the buffer itself.
    std::vector<std::uint8_t> bytes;
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) { Little(v, 2); }
    void U32(std::uint32_t v) { Little(v, 4); }
    void I32(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
    void I64(std::int64_t v) { Little(static_cast<std::uint64_t>(v), 8); }
    // Stores the exact bit pattern, so header floats come back unchanged, unlike the rounded frame
    // data.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Vec3(const Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    // Seven bits per byte, lowest first, with the top bit set on every byte but the last. 300
    // becomes 0xAC 0x02: the low seven bits are 0x2C, plus the 0x80 mark, and 300 >> 7 leaves 2.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    // Zigzag folds the sign into the lowest bit so that small negative numbers stay short: 0, -1,
    // 1, -2 become 0, 1, 2, 3. Values from -64 to 63 therefore take a single byte. The right shift
    // by 63 gives all ones for a negative number and zero otherwise.
    void SignedVarint(std::int64_t v) {
        Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // Overwrites four bytes that must already exist, without a range check; callers pass the
    // offset of a U32(0) written earlier.
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    void Little(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Every read is bounds-checked; a read past the end sets `failed` and yields zeros, so a damaged
// file is reported once, at the first check, and never read out of bounds.
class ByteReader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit ByteReader(std::span<const std::uint8_t> b) : _b(b) {}
    bool failed = false;
    std::size_t position() const { return _at; }
    std::size_t remaining() const { return _b.size() - _at; }
    void Skip(std::size_t n) {
        if (n > remaining()) {
            failed = true;
            _at = _b.size();
        } else {
            _at += n;
        }
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(Little(8)); }
    float F32() { return std::bit_cast<float>(U32()); }
    Vector3 Vec3() {
        // Separate declarators are read in order x, y, z; as arguments of a function call their
        // order would not be fixed.
        float x = F32(), y = F32(), z = F32();
        return {x, y, z};
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // The shift runs 0, 7, up to 63, so at most ten bytes are taken, enough for 64 bits at
        // seven per byte. The limit also ends a run of bytes that all carry the continuation bit.
        for (int shift = 0; shift < 64; shift += 7) {
            if (remaining() == 0) {
                failed = true;
                return 0;
            }
            std::uint8_t byte = _b[_at++];
            v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return v;
        }
        failed = true;  // longer than any 64-bit number
        return 0;
    }
    // Undoes the zigzag: z = 3 gives 1 ^ -1 = -2, and z = 4 gives 2 ^ 0 = 2.
    std::int64_t SignedVarint() {
        std::uint64_t z = Varint();
        return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    }

private:
    std::uint64_t Little(int n) {
        if (remaining() < static_cast<std::size_t>(n)) {
            failed = true;
            // A read that does not fit consumes the rest, so later reads fail as well instead of
            // picking up leftover bytes at the wrong offset.
            _at = _b.size();
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(_b[_at++]) << (8 * i);
        return v;
    }
    std::span<const std::uint8_t> _b;
    std::size_t _at = 0;
};

// Positions beyond a few kilometres are not a jump; clamping keeps the step count inside 32 bits
// (and a NaN from a broken pose becomes 0 instead of undefined behaviour).
std::int64_t QuantisePosition(float v) {
    if (!std::isfinite(v)) return 0;
    // The largest result is 1,000,000 * 1024 = 1,024,000,000 steps, below the limit Decode
    // applies.
    float c = std::clamp(v, -1.0e6f, 1.0e6f);
    return std::lround(c / JumpFile::POSITION_STEP);
}

// Maps -1 to 1 onto -32767 to 32767, the range Decode accepts. Clamping absorbs components that
// drift slightly past 1.
std::int64_t QuantiseRotation(float v) {
    if (!std::isfinite(v)) return 0;
    return std::lround(std::clamp(v, -1.0f, 1.0f) / JumpFile::ROTATION_STEP);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::vector<std::uint8_t> JumpFile::Encode(const JumpFileInfo& info, const JumpRecord& record) {
    ByteWriter w;
    for (char c : MAGIC) w.U8(static_cast<std::uint8_t>(c));
    w.U16(FORMAT_VERSION);

    const int frameCount = record.recordedFrameCount();
    // Capped at the most Decode accepts. The same count goes into the header and drives the frame
    // loop, so the two agree.
    const int partCount = std::min(record.transformPartCount(), MAX_PART_COUNT);
    const std::size_t headerLengthAt = w.bytes.size();
    // Placeholder for the header length, which depends on the number of cues. It is patched below
    // and counts the bytes after itself: 96 without cues, plus 12 for each cue.
    w.U32(0);
    const std::size_t headerStart = w.bytes.size();
    w.I32(info.levelIndex);
    w.I32(info.jumpIndex);
    w.I32(static_cast<std::int32_t>(info.mode));
    w.I32(info.score);
    w.I32(info.flipCount);
    w.I32(info.clothIndex);
    w.I32(info.skinColorIndex);
    w.I32(info.hairColorIndex);
    w.I64(info.date);
    w.F32(info.secondsPerFrame);
    w.Vec3(record.CameraJumpLandingPoint);
    w.F32(record.CameraMinY);
    w.Vec3(record.CameraOffset);
    w.U16(static_cast<std::uint16_t>(partCount));
    w.U32(static_cast<std::uint32_t>(frameCount));
    const int cueCount = record.recordedAudioEffectFrameCount();
    w.U8(static_cast<std::uint8_t>(cueCount));
    for (int i = 0; i < cueCount; ++i) {
        const JumpRecordAudioEffect& cue = record.audioEffectRecord(i);
        w.I32(cue.SoundSourceIndex);
        w.I32(cue.AudioEffectIndex);
        w.I32(cue.JumpFrameIndex);
    }
    // Position and frame follow even when the flag is 0, so the reader never has to branch on it.
    w.U8(record.isLandingEffectRecorded() ? 1 : 0);
    w.Vec3(record.landingEffectPosition());
    w.I32(record.landingEffectFrame());
    w.PatchU32(headerLengthAt, static_cast<std::uint32_t>(w.bytes.size() - headerStart));

    const std::size_t framesLengthAt = w.bytes.size();
    w.U32(0);
    const std::size_t framesStart = w.bytes.size();
    // Starting from zeros makes the first frame store its full values; the decoder starts the same
    // way.
    std::array<std::int64_t, 3> prevPosition{};
    std::vector<std::array<std::int64_t, 4>> prevRotation(static_cast<std::size_t>(partCount),
                                                           std::array<std::int64_t, 4>{});
    const auto& frames = record.jumpRecordFrames();
    for (int f = 0; f < frameCount; ++f) {
        const JumpRecordFrame& frame = frames[static_cast<std::size_t>(f)];
        const std::array<std::int64_t, 3> p = {QuantisePosition(frame.PelvisPosition.x),
                                               QuantisePosition(frame.PelvisPosition.y),
                                               QuantisePosition(frame.PelvisPosition.z)};
        // The difference is taken between rounded steps, not between floats, so rounding errors do
        // not add up over the frames. Going from 1.0 to 1.01 metres is 1024 to 1034 steps, stored
        // as a change of 10 in one byte.
        for (int k = 0; k < 3; ++k) w.SignedVarint(p[static_cast<std::size_t>(k)] - prevPosition[static_cast<std::size_t>(k)]);
        prevPosition = p;
        for (int i = 0; i < partCount; ++i) {
            Quaternion q = frame.TransformPartQuaternions[static_cast<std::size_t>(i)];
            std::array<std::int64_t, 4>& prev = prevRotation[static_cast<std::size_t>(i)];
            std::array<std::int64_t, 4> c = {QuantiseRotation(q.x), QuantiseRotation(q.y), QuantiseRotation(q.z),
                                             QuantiseRotation(q.w)};
            // q and -q are the same rotation: keep the one nearer the last frame's.
            std::int64_t dot = 0;
            // Each product can reach about 1.07 billion and four are added, which is why the sum
            // is 64-bit. In the first frame it is 0, so the sign is kept.
            for (int k = 0; k < 4; ++k) dot += c[static_cast<std::size_t>(k)] * prev[static_cast<std::size_t>(k)];
            if (dot < 0)
                for (auto& v : c) v = -v;
            for (int k = 0; k < 4; ++k) w.SignedVarint(c[static_cast<std::size_t>(k)] - prev[static_cast<std::size_t>(k)]);
            // Remembers the values after any sign flip, because those are what the decoder will
            // have added up.
            prev = c;
        }
    }
    w.PatchU32(framesLengthAt, static_cast<std::uint32_t>(w.bytes.size() - framesStart));
    // The checksum also covers both patched lengths, so it has to come after them. It is computed
    // before U32 appends its own four bytes.
    w.U32(Crc32(w.bytes));
    // The buffer is a member of w, not a local variable, so without the move the return would copy
    // it.
    return std::move(w.bytes);
}

// With a null record only the header is returned and the frame values are not examined.
std::string JumpFile::Decode(std::span<const std::uint8_t> bytes, JumpFileInfo& info, JumpRecord* record) {
    if (bytes.size() < MAGIC.size() + 2 || std::memcmp(bytes.data(), MAGIC.data(), MAGIC.size()) != 0)
        return "not a jump file (it does not start with the jump file mark)";
    ByteReader r(bytes);
    r.Skip(MAGIC.size());
    // The version is judged before the checksum, so a file with a higher format number is reported
    // as such even if the rest is laid out differently.
    const int version = r.U16();
    if (version == 0 || version > FORMAT_VERSION)
        return "written by a newer game (format version " + std::to_string(version) + "; this game reads up to " +
               std::to_string(FORMAT_VERSION) + ")";
    // At least 14 bytes are needed from here on; with fewer, the checksum could overlap the mark
    // or version.
    if (bytes.size() < MAGIC.size() + 2 + CHECKSUM_BYTES) return "the file is cut short";
    const std::span<const std::uint8_t> checked = bytes.first(bytes.size() - CHECKSUM_BYTES);
    ByteReader tail(bytes.last(CHECKSUM_BYTES));
    if (tail.U32() != Crc32(checked)) return "the file is damaged or cut short (its checksum does not match)";
    // This reader ends before the checksum, so remaining() counts header and frame bytes only.
    ByteReader body(checked);
    body.Skip(MAGIC.size() + 2);

    JumpFileInfo in;
    in.formatVersion = version;
    const std::uint32_t headerLength = body.U32();
    // Checked before the length is used, so headerEnd always lies within the body.
    if (body.failed || headerLength > body.remaining()) return "the header is cut short";
    const std::size_t headerEnd = body.position() + headerLength;
    in.levelIndex = body.I32();
    in.jumpIndex = body.I32();
    // Kept as a plain number until its range has been checked below, and only then turned into a
    // GameMode.
    const std::int32_t mode = body.I32();
    in.score = body.I32();
    in.flipCount = body.I32();
    in.clothIndex = body.I32();
    in.skinColorIndex = body.I32();
    in.hairColorIndex = body.I32();
    in.date = body.I64();
    in.secondsPerFrame = body.F32();
    const Vector3 cameraLanding = body.Vec3();
    const float cameraMinY = body.F32();
    const Vector3 cameraOffset = body.Vec3();
    in.partCount = body.U16();
    const std::uint32_t frameCount = body.U32();
    const int cueCount = body.U8();
    std::array<JumpRecordAudioEffect, JumpRecord::MAX_AUDIO_EFFECT_COUNT> cues{};
    // Has to come before the loop, since the byte can hold up to 255 and the array is indexed by
    // it.
    if (cueCount > JumpRecord::MAX_AUDIO_EFFECT_COUNT)
        return "it has " + std::to_string(cueCount) + " sound cues (at most " +
               std::to_string(JumpRecord::MAX_AUDIO_EFFECT_COUNT) + ")";
    for (int i = 0; i < cueCount; ++i) {
        JumpRecordAudioEffect& cue = cues[static_cast<std::size_t>(i)];
        cue.SoundSourceIndex = body.I32();
        cue.AudioEffectIndex = body.I32();
        cue.JumpFrameIndex = body.I32();
    }
    const bool landingRecorded = body.U8() != 0;
    const Vector3 landingPosition = body.Vec3();
    const std::int32_t landingFrame = body.I32();
    // Passing headerEnd means that fields were read out of the frame section, which body.failed
    // alone would not show. The check also keeps the subtraction below from wrapping around.
    if (body.failed || body.position() > headerEnd) return "the header is cut short";
    body.Skip(headerEnd - body.position());  // fields of a later version

    if (mode < 0 || mode > static_cast<std::int32_t>(GameMode::Tutorial)) return "unknown game mode " + std::to_string(mode);
    in.mode = static_cast<GameMode>(mode);
    if (in.levelIndex < 0 || in.jumpIndex < 0) return "negative level or jump number";
    if (!std::isfinite(in.secondsPerFrame) || in.secondsPerFrame <= 0.0f || in.secondsPerFrame > 1.0f)
        return "frame time out of range";
    if (!Finite(cameraLanding) || !std::isfinite(cameraMinY) || !Finite(cameraOffset) || !Finite(landingPosition))
        return "a camera or effect position is not a number";
    if (in.partCount < 1 || in.partCount > MAX_PART_COUNT)
        return "it has " + std::to_string(in.partCount) + " character parts (1 to " + std::to_string(MAX_PART_COUNT) + ")";
    // Bounds the frame count before it is used to size the vectors or to index the record's
    // frames.
    if (frameCount > static_cast<std::uint32_t>(JumpRecord::MAX_FRAME_COUNT))
        return "it has " + std::to_string(frameCount) + " frames (at most " + std::to_string(JumpRecord::MAX_FRAME_COUNT) + ")";
    in.frameCount = static_cast<int>(frameCount);
    // The valid frames are 0 to frameCount - 1. An empty recording still allows frame 0, which is
    // what the maximum with 1 is for.
    for (int i = 0; i < cueCount; ++i)
        if (cues[static_cast<std::size_t>(i)].JumpFrameIndex < 0 ||
            cues[static_cast<std::size_t>(i)].JumpFrameIndex >= std::max(in.frameCount, 1))
            return "a sound cue lies outside the frames";
    if (landingRecorded && (landingFrame < 0 || landingFrame >= std::max(in.frameCount, 1)))
        return "the landing effect lies outside the frames";

    const std::uint32_t framesLength = body.U32();
    // The frame section must fill the body exactly; both a shortfall and a surplus are refused.
    if (body.failed || framesLength != body.remaining()) return "the frames are cut short";
    if (!record) {
        info = in;
        return "";
    }
    if (record->transformPartCount() != in.partCount)
        return "it was recorded with " + std::to_string(in.partCount) + " character parts; this character has " +
               std::to_string(record->transformPartCount());

    // Decoded into a copy first, so a failure leaves the record as it was.
    std::vector<Vector3> positions(frameCount);
    // One flat array, frame after frame: part i of frame f is at f * partCount + i, so with 20
    // parts, part 5 of frame 3 is at 65.
    std::vector<Quaternion> rotations(static_cast<std::size_t>(frameCount) * static_cast<std::size_t>(in.partCount));
    std::array<std::int64_t, 3> position{};
    std::vector<std::array<std::int64_t, 4>> rotation(static_cast<std::size_t>(in.partCount), std::array<std::int64_t, 4>{});
    constexpr std::int64_t POSITION_LIMIT = 1'100'000'000;  // just above the writer's clamp, in steps
    constexpr std::int64_t ROTATION_LIMIT = 32767;
    for (std::uint32_t f = 0; f < frameCount; ++f) {
        // The running totals carry over from frame to frame, and each stored change is added to
        // them. The range is checked after every addition, so a bad change ends the decoding at
        // once.
        for (auto& v : position) {
            v += body.SignedVarint();
            if (v < -POSITION_LIMIT || v > POSITION_LIMIT) return "a position is out of range";
        }
        positions[f] = {static_cast<float>(position[0]) * POSITION_STEP, static_cast<float>(position[1]) * POSITION_STEP,
                        static_cast<float>(position[2]) * POSITION_STEP};
        for (int i = 0; i < in.partCount; ++i) {
            auto& c = rotation[static_cast<std::size_t>(i)];
            for (auto& v : c) {
                v += body.SignedVarint();
                if (v < -ROTATION_LIMIT || v > ROTATION_LIMIT) return "a rotation is out of range";
            }
            // The file holds x, y, z, w, while Quaternion takes w first, hence c[3] at the front.
            Quaternion q{static_cast<float>(c[3]) * ROTATION_STEP, static_cast<float>(c[0]) * ROTATION_STEP,
                         static_cast<float>(c[1]) * ROTATION_STEP, static_cast<float>(c[2]) * ROTATION_STEP};
            const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
            // Rounding leaves the length slightly off 1, so it is restored here. Four zeros, which
            // the writer produces for a quaternion without finite components, have no direction
            // and become the identity instead of dividing by zero.
            q = len > 1e-6f ? Quaternion{q.w / len, q.x / len, q.y / len, q.z / len} : Quaternion{1.0f, 0.0f, 0.0f, 0.0f};
            rotations[static_cast<std::size_t>(f) * static_cast<std::size_t>(in.partCount) + static_cast<std::size_t>(i)] = q;
        }
        // Failed reads give a change of 0, so running out of data merely repeats values until this
        // check at the end of the frame.
        if (body.failed) return "the frames are cut short";
    }
    // The section length matched earlier, so leftover bytes mean that it disagrees with the frame
    // and part counts.
    if (body.remaining() != 0) return "there are bytes after the last frame";

    JumpRecord& rec = *record;
    // No error is returned from here on, so the old content can be dropped.
    rec.Clear();
    for (std::uint32_t f = 0; f < frameCount; ++f) {
        JumpRecordFrame& frame = rec._jumpRecordFrames[f];
        frame.PelvisPosition = positions[f];
        std::copy_n(rotations.begin() + static_cast<std::ptrdiff_t>(f * static_cast<std::uint32_t>(in.partCount)),
                    in.partCount, frame.TransformPartQuaternions.begin());
    }
    rec._recordedFrameCount = in.frameCount;
    // The whole array is copied; entries past cueCount are zero-initialised, not left over from
    // the previous jump.
    rec._audioEffectRecords = cues;
    rec._recordedAudioEffectFrameCount = cueCount;
    rec._isLandingEffectRecorded = landingRecorded;
    rec._landingEffectPosition = landingPosition;
    rec._landingEffectFrame = landingFrame;
    rec._isFrameResize = false;
    rec.CameraJumpLandingPoint = cameraLanding;
    rec.CameraMinY = cameraMinY;
    rec.CameraOffset = cameraOffset;
    info = in;
    return "";
}

// The size limit is passed on to the file read. An error from there is returned unchanged, while
// one from Decode gets the path in front, as in 'a.jump': the file is cut short.
std::string JumpFile::Read(const std::string& path, JumpFileInfo& info, JumpRecord* record) {
    std::vector<std::uint8_t> bytes;
    std::string err = AtomicFile::Read(path, bytes, MAX_FILE_BYTES);
    if (!err.empty()) return err;
    err = Decode(bytes, info, record);
    return err.empty() ? err : "'" + path + "': " + err;
}

// Encoding reports no errors of its own, so the returned text is whatever the file write gives.
std::string JumpFile::Write(const std::string& path, const JumpFileInfo& info, const JumpRecord& record) {
    const std::vector<std::uint8_t> bytes = Encode(info, record);
    return AtomicFile::Write(path, bytes);
}

}  // namespace salto
