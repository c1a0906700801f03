/*
 * Stores clips on disk as a raw header followed by 16-bit samples, and reads them back. Write
 * fills the header from the clip and the caller's key; Read checks those values and returns null
 * on any mismatch, so the caller gets a whole matching clip or none. Quantize puts samples in
 * memory through the same conversion, so they equal what a later Read returns.
 */
#include "engine/audio/ClipCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/audio/AudioClip.h"

namespace salto {

namespace {

constexpr char MAGIC[8] = {'S', 'A', 'L', 'T', 'O', 'P', 'C', 'M'};
constexpr std::uint64_t MAX_FRAMES = 600ull * AudioClip::SAMPLE_RATE;  // the longest recipe

// Written and read as raw memory, so field order, sizes and byte order are the file format;
// changing them calls for a new VERSION.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t channels;
    std::uint64_t key;
    std::uint64_t frames;
    std::uint64_t checksum;
};

// Using 32767 both ways keeps 1.0 exact. 0.5 becomes 16384 and reads back as about 0.50002, which
// converts to 16384 again, so repeated trips lose nothing more.
std::int16_t ToPcm16(float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); }
float FromPcm16(std::int16_t s) { return static_cast<float>(s) / 32767.0f; }

}  // namespace

std::filesystem::path ClipCache::PathFor(const std::string& clipName) const {
    // Content paths become flat file names of safe characters only.
    std::string file;
    // For example, sfx/hit.json becomes sfx_hit_json.pcm. The cast is needed because isalnum is
    // undefined for negative char values.
    for (char c : clipName) file += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return _directory / (file + ".pcm");
}

void ClipCache::Quantize(std::vector<float>& samples) {
    for (float& s : samples) s = FromPcm16(ToPcm16(s));
}

std::shared_ptr<AudioClip> ClipCache::Read(const std::string& clipName, std::uint64_t key) const {
    std::ifstream in(PathFor(clipName), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.version != VERSION || h.key != key) return nullptr;
    // Checked before the allocation below, so a damaged count cannot ask for more than 57.6
    // million samples (28.8 million stereo frames).
    if ((h.channels != 1 && h.channels != 2) || h.frames > MAX_FRAMES) return nullptr;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(h.frames * h.channels));
    const auto bytes = static_cast<std::streamsize>(pcm.size() * sizeof(std::int16_t));
    if (!in.read(reinterpret_cast<char*>(pcm.data()), bytes)) return nullptr;
    if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // longer than it says
    if (Hash64(pcm.data(), pcm.size() * sizeof(std::int16_t)) != h.checksum) return nullptr;
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(), FromPcm16);
    return std::make_shared<AudioClip>(clipName, static_cast<int>(h.channels), std::move(samples));
}

std::string ClipCache::Write(const AudioClip& clip, std::uint64_t key) const {
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
    if (ec) return "cannot create " + _directory.string() + ": " + ec.message();
    // Asking for samples() renders a deferred clip first, so this can be slow.
    std::vector<std::int16_t> pcm(clip.samples().size());
    std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), ToPcm16);
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.version = VERSION;
    h.channels = static_cast<std::uint32_t>(clip.channels());
    h.key = key;
    h.frames = clip.frames();
    h.checksum = Hash64(pcm.data(), pcm.size() * sizeof(std::int16_t));
    const std::filesystem::path target = PathFor(clip.name());
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, and the flush brings out
        // buffered write errors in time for the check.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(std::int16_t)));
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return "cannot write " + temp.string();
        }
    }
    // Only a completely written file takes the target's name, so a failed write leaves an earlier
    // cache file as it was.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot replace " + target.string();
    }
    return {};
}

}  // namespace salto
