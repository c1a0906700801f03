#pragma once
// Float PCM at 48 kHz, mono or stereo (interleaved). Loaded from content by extension:
// ".wav" (PCM16 or float32 WAV, 48 kHz, see WavFile.h, played as it is) or ".json" (a sound
// recipe, see SoundRecipe.h, made and levelled by ClipFactory).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"

namespace salto {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 48000;

    AudioClip() = default;
    // samples are interleaved; channels is 1 or 2.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return SAMPLE_RATE; }
    std::size_t frames() const { return _channels > 0 ? _samples.size() / static_cast<std::size_t>(_channels) : 0; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(SAMPLE_RATE); }
    const std::vector<float>& samples() const { return _samples; }

private:
    std::string _name;
    int _channels = 1;
    std::vector<float> _samples;
};

template <>
struct AssetLoader<AudioClip> {
    static std::shared_ptr<AudioClip> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
