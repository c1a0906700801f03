/*
 * Converts between RIFF WAVE bytes in memory and AudioClip objects. Read walks the chunk list
 * once, noting the format fields and where the sample data lies, and checks them only after the
 * walk, so the two chunks may come in either order. It then turns the samples into floats. Write
 * goes the other way: it works out the sizes first, lays down the header, then appends the
 * samples. Both use small helpers that take or build little-endian values byte by byte, so host
 * byte order and alignment do not matter.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/audio/AudioClip.h"

namespace salto {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// The casts come before the shifts because a plain int would overflow when the top byte is 0x80 or
// more.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::shared_ptr<AudioClip> WavFile::Read(std::string_view bytes, const std::string& name) {
    // This throws each time it is called, so the code after a failed check never runs and may rely
    // on the condition.
    auto fail = [&name](const std::string& what) { throw ContentError(name + ": " + what); };
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    // The length test comes first because the comparisons read up to byte 12. The size field at
    // offset 4 is not used; bounds come from the real byte count.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        fail("not a RIFF WAVE file");

    bool haveFmt = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    // A chunk header takes 8 bytes, so a shorter tail is ignored. An odd last chunk without its
    // pad byte leaves pos one past size, which also ends the loop.
    while (pos + 8 <= size) {
        const unsigned char* id = b + pos;
        std::size_t len = U32(b + pos + 4);
        pos += 8;
        // Comparing with the bytes left, instead of adding len to pos, cannot wrap around.
        if (len > size - pos) fail(std::string("the '") + std::string(reinterpret_cast<const char*>(id), 4) +
                                   "' chunk runs past the end of the file");
        const unsigned char* body = b + pos;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16) fail("the fmt chunk is too short");
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            // The extensible form keeps the real format code in its sub-format field, so the
            // checks below see plain PCM or float.
            if (format == FORMAT_EXTENSIBLE) {
                if (len < 40) fail("the extensible fmt chunk is too short");
                format = U16(body + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            data = body;
            dataSize = len;
        }
        // A 5-byte chunk moves pos by 6.
        pos += len + (len & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) fail("no fmt chunk");
    if (!data) fail("no data chunk");
    if (channels != 1 && channels != 2) fail(std::to_string(channels) + " channels; clips are mono or stereo");
    if (rate != static_cast<std::uint32_t>(AudioClip::SAMPLE_RATE))
        fail(std::to_string(rate) + " Hz; clips are " + std::to_string(AudioClip::SAMPLE_RATE) + " Hz");
    bool pcm16 = format == FORMAT_PCM && bits == 16;
    bool float32 = format == FORMAT_FLOAT && bits == 32;
    if (!pcm16 && !float32)
        fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
             " bits; only 16-bit PCM and 32-bit float are read");
    // Stereo 16-bit must give 2 * 16 / 8 = 4. Passing this test also proves blockAlign is not
    // zero, which the remainder below needs.
    if (blockAlign != channels * bits / 8) fail("block size does not match the channels and bits");
    if (dataSize % blockAlign) fail("the data chunk ends inside a sample frame");

    // Counts single samples, not frames: 400 bytes of 16-bit stereo are 200 samples in 100 frames.
    std::size_t count = dataSize / (bits / 8);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (pcm16) {
            // The signed cast restores the sign: 0x8000 becomes -32768 and so -1.0, while 32767
            // lands just below 1.
            samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data + 2 * i))) / 32768.0f;
        } else {
            std::uint32_t u = U32(data + 4 * i);
            float f;
            std::memcpy(&f, &u, 4);
            samples[i] = std::isfinite(f) ? f : 0.0f;  // one bad sample must not poison the mix
        }
    }
    return std::make_shared<AudioClip>(name, channels, std::move(samples));
}

std::string WavFile::Write(const AudioClip& clip, Format format) {
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.channels());
    const std::uint16_t bits = format == Format::Pcm16 ? 16 : 32;
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    const auto& s = clip.samples();
    const auto dataSize = static_cast<std::uint32_t>(s.size() * (bits / 8));
    const bool isFloat = format == Format::Float32;
    // Float files carry the cbSize field and a fact chunk, as the format asks.
    const std::uint32_t fmtSize = isFloat ? 18 : 16;
    const std::uint32_t factSize = isFloat ? 12 : 0;

    std::string out;
    out.reserve(44 + factSize + dataSize + 2);
    out += "RIFF";
    // The RIFF size counts what follows it: "WAVE", then each chunk with its 8-byte header. For
    // 100 bytes of PCM data that is 4 + 24 + 0 + 8 + 100 = 136, in a file of 144 bytes. Samples
    // take 2 or 4 bytes, so the data needs no padding.
    Put32(out, 4 + (8 + fmtSize) + factSize + 8 + dataSize);
    out += "WAVE";
    out += "fmt ";
    Put32(out, fmtSize);
    Put16(out, isFloat ? FORMAT_FLOAT : FORMAT_PCM);
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(AudioClip::SAMPLE_RATE));
    Put32(out, static_cast<std::uint32_t>(AudioClip::SAMPLE_RATE) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    if (isFloat) {
        Put16(out, 0);
        out += "fact";
        Put32(out, 4);
        Put32(out, static_cast<std::uint32_t>(clip.frames()));
    }
    out += "data";
    Put32(out, dataSize);
    for (float v : s) {
        if (isFloat) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            Put32(out, u);
        } else {
            float c = std::clamp(v, -1.0f, 1.0f);
            // Full scale +1.0 gives 32768, which 16 bits cannot hold, so it is stored as 32767.
            // 0.5 becomes 16384 and reads back exactly.
            long q = std::clamp(std::lround(c * 32768.0f), -32768L, 32767L);  // the reader divides by 32768
            Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
        }
    }
    return out;
}

}  // namespace salto
