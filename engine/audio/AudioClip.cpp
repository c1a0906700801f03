/*
 * Fixes a clip's frame count at construction and turns content files into clips. A deferred clip
 * holds its render function until Prepare swaps it for samples; any other clip has its samples
 * from the start. The loader picks the reader by file extension.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/ContentError.h"
#include "engine/audio/ClipFactory.h"
#include "engine/audio/WavFile.h"

namespace salto {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels == 2 ? 2 : 1), _samples(std::move(samples)) {
    // A stereo clip holds whole frames only.
    if (_channels == 2 && _samples.size() % 2) _samples.pop_back();
    _frames = _samples.size() / static_cast<std::size_t>(_channels);
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, RenderFunction render)
    : _name(std::move(name)), _channels(channels == 2 ? 2 : 1), _frames(frames), _render(std::move(render)),
      _rendered(false) {}

void AudioClip::Prepare() const {
    if (rendered()) return;
    // Threads that arrive during the render wait here until it is done.
    std::call_once(_once, [this] {
        if (_render) _samples = _render();
        // The frame count was promised before rendering, so a longer result is cut to it as well.
        _samples.resize(_frames * static_cast<std::size_t>(_channels), 0.0f);
        _render = nullptr;  // the recipe's copy is not needed any more
        // Stored last, with release, so a thread that sees true also sees the finished samples.
        _rendered.store(true, std::memory_order_release);
    });
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Load(AssetDatabase& db, const std::string& path) {
    // A path without a dot gives an empty extension and ends in the throw below.
    std::string ext = path.substr(std::min(path.size(), path.rfind('.') == std::string::npos ? path.size() : path.rfind('.')));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".wav") return WavFile::Read(db.ReadText(path), path);
    if (ext == ".json") return ClipFactory::MakeDeferred(db.Json(path), path);
    throw ContentError(path + ": an audio clip is a .wav file or a .json sound recipe");
}

}  // namespace salto
