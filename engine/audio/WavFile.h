#pragma once
// RIFF WAVE reading and writing: PCM 16-bit and IEEE float 32-bit (plain or extensible format),
// mono or stereo, 48 kHz. Other formats and rates are refused with a message.
#include <memory>
#include <string>
#include <string_view>

namespace salto {

class AudioClip;

class WavFile {
public:
    enum class Format { Pcm16, Float32 };

    // Throws ContentError starting with `name`.
    static std::shared_ptr<AudioClip> Read(std::string_view bytes, const std::string& name);
    static std::string Write(const AudioClip& clip, Format format);
};

}  // namespace salto
