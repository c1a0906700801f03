#pragma once
// Float PCM at 48 kHz, mono or stereo (interleaved). Loaded from content by extension:
// ".wav" (PCM16 or float32 WAV, 48 kHz, see WavFile.h, played as it is) or ".json" (a sound
// recipe, see SoundRecipe.h, made and levelled by ClipFactory).
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"

namespace salto {

// A clip may be deferred: its length is known when it loads, its samples are rendered on first
// use (Prepare, or the first samples() call), once, whichever thread asks first. Loading every clip
// of the content therefore costs only the reading and checking of its recipe; a clip that is never
// heard is never rendered.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 48000;
    // Makes the interleaved samples of a deferred clip; may be slow, never throws.
    using RenderFunction = std::function<std::vector<float>()>;

    AudioClip() = default;
    // samples are interleaved; channels is 1 or 2.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // Deferred: `render` makes frames x channels samples (a shorter result is padded with silence).
    AudioClip(std::string name, int channels, std::size_t frames, RenderFunction render);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return SAMPLE_RATE; }
    std::size_t frames() const { return _frames; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(SAMPLE_RATE); }
    // Renders a deferred clip first.
    const std::vector<float>& samples() const {
        Prepare();
        return _samples;
    }
    // Renders a deferred clip now, unless it is rendered already.
    void Prepare() const;
    bool rendered() const { return _rendered.load(std::memory_order_acquire); }

private:
    std::string _name;
    int _channels = 1;
    std::size_t _frames = 0;
    mutable std::vector<float> _samples;
    mutable RenderFunction _render;
    mutable std::once_flag _once;
    mutable std::atomic<bool> _rendered{true};
};

template <>
struct AssetLoader<AudioClip> {
    static std::shared_ptr<AudioClip> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
