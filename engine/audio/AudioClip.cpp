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
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Load(AssetDatabase& db, const std::string& path) {
    std::string ext = path.substr(std::min(path.size(), path.rfind('.') == std::string::npos ? path.size() : path.rfind('.')));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".wav") return WavFile::Read(db.ReadText(path), path);
    if (ext == ".json") return ClipFactory::Make(db.Json(path), path);
    throw ContentError(path + ": an audio clip is a .wav file or a .json sound recipe");
}

}  // namespace salto
