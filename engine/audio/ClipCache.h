#pragma once
// Made clips kept on disk between runs, one file per clip name in the cache directory. A file
// holds its key (a hash of everything the clip was made from) and a checksum of its samples; a
// file whose key differs, or that is damaged in any way, reads as absent and is made again.
// Files are written whole or not at all (a temporary file, then a rename).
//
// Format, host byte order: "SALTOPCM", u32 version, u32 channels, u64 key, u64 frames,
// u64 checksum of the samples, then frames x channels signed 16-bit samples.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Checksum.h"

namespace salto {

class AudioClip;

class ClipCache {
public:
    static constexpr std::uint32_t VERSION = 1;

    explicit ClipCache(std::filesystem::path directory) : _directory(std::move(directory)) {}

    std::filesystem::path PathFor(const std::string& clipName) const;
    // The clip stored for `clipName` under `key`, or null (absent, another key, damaged).
    std::shared_ptr<AudioClip> Read(const std::string& clipName, std::uint64_t key) const;
    // Returns "" or why the entry could not be written.
    std::string Write(const AudioClip& clip, std::uint64_t key) const;

    // 16-bit samples as stored, back to floats: what a clip sounds like after a trip through the
    // cache, so a freshly made clip plays exactly as its cached copy will.
    static void Quantize(std::vector<float>& samples);

private:
    std::filesystem::path _directory;
};

}  // namespace salto
