#pragma once
// The file a kept jump lives in: a small header saying which jump it was (level, jump, mode, score,
// flips, how the character was dressed, when) and the recorded frames, compact and checked.
//
// Layout, little-endian:
//   magic "SALTOJMP" | u16 format version | u32 header length | header | u32 frame data length |
//   frame data | u32 CRC-32 of everything before it
// The header length lets a later version append header fields that this one skips. Frame data is
// per frame: the pelvis position in steps of POSITION_STEP and, per part, the four quaternion
// components in steps of ROTATION_STEP, each stored as the zigzag varint of its change from the
// frame before (a quaternion is first turned to the sign nearer the previous one, so a steady spin
// gives small changes). A second of flight at 60 frames is a few kilobytes.
//
// Callers: the best-jump archive writes and lists them; `salto --replay` reads one back into the
// jump recorder's record.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/core/GameMode.h"

namespace salto {

class JumpRecord;

struct JumpFileInfo {
    int formatVersion = 0;  // filled by Decode; Encode always writes the current one
    int levelIndex = 0;
    int jumpIndex = 0;
    GameMode mode = GameMode::Standard;
    int score = 0;
    int flipCount = 0;
    int clothIndex = 0;
    int skinColorIndex = 0;
    int hairColorIndex = 0;
    std::int64_t date = 0;  // seconds since 1970-01-01 UTC
    // Real time between two recorded frames (the recorder samples once per rendered frame).
    float secondsPerFrame = 1.0f / 60.0f;
    int frameCount = 0;  // filled by Decode
    int partCount = 0;   // filled by Decode
};

class JumpFile {
public:
    static constexpr std::uint16_t FORMAT_VERSION = 1;
    static constexpr float POSITION_STEP = 1.0f / 1024.0f;  // metres
    static constexpr float ROTATION_STEP = 1.0f / 32767.0f;  // of a unit quaternion's component
    static constexpr int MAX_PART_COUNT = 256;
    // Larger than any jump the recorder can hold; refused before anything is allocated.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
    static constexpr const char* EXTENSION = ".jump";

    static std::vector<std::uint8_t> Encode(const JumpFileInfo& info, const JumpRecord& record);
    // "" when `bytes` are a jump file this game can read, or what is wrong with them. With a record,
    // its frames, cues, landing effect and camera are replaced, and only on success; the record must
    // have been made for the file's number of parts.
    static std::string Decode(std::span<const std::uint8_t> bytes, JumpFileInfo& info, JumpRecord* record);

    // Whole files; messages name the file.
    static std::string Read(const std::string& path, JumpFileInfo& info, JumpRecord* record);
    static std::string Write(const std::string& path, const JumpFileInfo& info, const JumpRecord& record);
};

}  // namespace salto
