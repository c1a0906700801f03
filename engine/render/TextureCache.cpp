/*
 * Turns the bytes of a picture file into a premultiplied, bottom-up mip chain and keeps the
 * finished chain on disk, so that a later run can skip the decoding. Decode looks for a file named
 * by the hash of the bytes; when it is absent or rejected, it decodes the picture, builds the
 * levels and writes them back. The cache is a shortcut only: a failed read falls through to
 * decoding, and the outcome of a write is not looked at. The directory is the one piece of shared
 * state and is read without a lock.
 */
#include "engine/render/TextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Checksum.h"
#include "engine/platform/AtomicFile.h"

namespace salto {

namespace {

// Eight characters with no terminating zero, so it is copied and compared by size and never as a C
// string.
constexpr char MAGIC[8] = {'S', 'A', 'L', 'T', 'O', 'T', 'E', 'X'};
// Larger pictures are not cached (and not in the content): a header claiming more is damage.
constexpr std::uint32_t MAX_SIDE = 16384;
// A full RGBA chain at MAX_SIDE is about 1.43 GB (16384 x 16384 x 4, plus a third for the smaller
// levels), so the largest accepted picture still fits.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 31;

// Copied to and from the file as raw memory, so the order and sizes of the fields are the file
// layout: 8 + 5 x 4 = 28 bytes. A change here needs a new TextureCache::FORMAT, or older files
// would be misread.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t width, height, channels, levels;
};

// The main thread sets it before anything draws and only reads it afterwards.
std::filesystem::path gDirectory;

// Needs only the chain's size and channels, so ReadCache can call it before any level is filled.
// The factors are widened first so that the product is not computed in int.
std::size_t LevelBytes(const MipChain& c, std::size_t level) {
    return static_cast<std::size_t>(c.LevelWidth(level)) * static_cast<std::size_t>(c.LevelHeight(level)) *
           static_cast<std::size_t>(c.channels);
}

// Must halve exactly as BuildMipChain does, or ReadCache would reject what WriteCache wrote. Level
// 0 counts too: 5 x 3, 2 x 1, 1 x 1 gives 3.
std::size_t FullChainLength(int width, int height) {
    std::size_t n = 1;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++n;
    }
    return n;
}

bool DecodePicture(std::string_view bytes, MipChain& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the loop below can rely
    // on RGBA.
    stbi_uc* px = bytes.empty() ? nullptr
                                : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                        static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        if (error) *error = bytes.empty() ? "the file is empty" : std::string("cannot decode the image (") + stbi_failure_reason() + ")";
        return false;
    }
    // Premultiplied alpha blends without dark fringes, and rows go bottom first so that texture
    // coordinate (0, 0) is the picture's lower-left corner.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // y counts output rows from the bottom: with h = 3, output row 0 reads source row 2.
    for (int y = 0; y < h; ++y) {
        const stbi_uc* src = px + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4;
        std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            unsigned a = src[x * 4 + 3];
            // Adding 127 rounds to the nearest value: colour 101 at alpha 128 gives 13055 / 255 =
            // 51, where plain division would give 50.
            dst[x * 4 + 0] = static_cast<std::uint8_t>((src[x * 4 + 0] * a + 127) / 255);
            dst[x * 4 + 1] = static_cast<std::uint8_t>((src[x * 4 + 1] * a + 127) / 255);
            dst[x * 4 + 2] = static_cast<std::uint8_t>((src[x * 4 + 2] * a + 127) / 255);
            dst[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    stbi_image_free(px);
    out = BuildMipChain(w, h, 4, std::move(pixels));
    return true;
}

// Writes to `out` only after every check has passed, so the caller can go on to decode into it
// after a false. The size is checked before the header is read, and the header before any size is
// derived from it.
bool ReadCache(const std::filesystem::path& file, MipChain& out) {
    std::vector<std::uint8_t> bytes;
    if (!AtomicFile::Read(file.string(), bytes, MAX_FILE_BYTES).empty()) return false;
    Header h{};
    if (bytes.size() < sizeof h + sizeof(std::uint64_t)) return false;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.format != TextureCache::FORMAT || h.width == 0 ||
        h.height == 0 || h.width > MAX_SIDE || h.height > MAX_SIDE || h.channels != 4)
        return false;
    MipChain c;
    c.width = static_cast<int>(h.width);
    c.height = static_cast<int>(h.height);
    c.channels = static_cast<int>(h.channels);
    // Also bounds the loops below: a side of 16384 gives 15 levels at most.
    if (h.levels != FullChainLength(c.width, c.height)) return false;
    std::size_t expected = sizeof h + sizeof(std::uint64_t);
    for (std::size_t level = 0; level < h.levels; ++level) expected += LevelBytes(c, level);
    // An exact match guarantees that every level sliced out below lies inside the buffer. A 2 x 1
    // picture takes 28 + 8 + 4 + 8 = 48 bytes.
    if (bytes.size() != expected) return false;
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + expected - sizeof sum, sizeof sum);
    if (Hash64(bytes.data(), expected - sizeof sum) != sum) return false;
    std::size_t at = sizeof h;
    c.levels.resize(h.levels);
    for (std::size_t level = 0; level < h.levels; ++level) {
        const std::size_t n = LevelBytes(c, level);
        c.levels[level].assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    out = std::move(c);
    return true;
}

// Assembles the whole file in memory because the hash covers the header and the pixels and comes
// last. The chain must run down to 1 x 1, as DecodePicture's does, or ReadCache will refuse the
// file.
void WriteCache(const std::filesystem::path& file, const MipChain& c) {
    std::string bytes;
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.format = TextureCache::FORMAT;
    h.width = static_cast<std::uint32_t>(c.width);
    h.height = static_cast<std::uint32_t>(c.height);
    h.channels = static_cast<std::uint32_t>(c.channels);
    h.levels = static_cast<std::uint32_t>(c.levels.size());
    bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
    for (const auto& level : c.levels) bytes.append(reinterpret_cast<const char*>(level.data()), level.size());
    const std::uint64_t sum = Hash64(bytes.data(), bytes.size());
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    // A cache file needs no flush to the disk: one cut short by a crash fails its checksum.
    AtomicFile::WriteUnflushed(file.string(), std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

// One shift gives the same size as repeated halving: 13, 6, 3 and 13 >> 2 = 3. The cap at 30 keeps
// the shift within what an int allows.
int MipChain::LevelWidth(std::size_t level) const { return std::max(1, width >> std::min<std::size_t>(level, 30)); }
int MipChain::LevelHeight(std::size_t level) const { return std::max(1, height >> std::min<std::size_t>(level, 30)); }

// `base` must hold width x height x channels bytes and becomes level 0 without a copy. It counts
// towards `maxLevels`, so 1 returns the base alone.
MipChain BuildMipChain(int width, int height, int channels, std::vector<std::uint8_t> base, int maxLevels) {
    MipChain c;
    c.width = width;
    c.height = height;
    c.channels = channels;
    c.levels.push_back(std::move(base));
    const auto ch = static_cast<std::size_t>(channels);
    int w = width, h = height;
    while ((w > 1 || h > 1) && (maxLevels <= 0 || static_cast<int>(c.levels.size()) < maxLevels)) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        // Refers into c.levels, so the new level may be pushed only after the last read from it:
        // push_back can move the elements.
        const std::vector<std::uint8_t>& src = c.levels.back();
        std::vector<std::uint8_t> dst(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * ch);
        auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * ch; };
        for (int y = 0; y < nh; ++y) {
            // Once a side is down to 1, both indices are 0 and the single row or column is
            // averaged with itself.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const std::size_t a = at(x0, y0), b = at(x1, y0), cc = at(x0, y1), d = at(x1, y1);
                std::uint8_t* out = &dst[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * ch];
                // Adding 2 rounds to nearest: 1, 2, 2, 2 gives 9 / 4 = 2. Averaging each channel
                // alone suits premultiplied colour, as fully transparent pixels add no colour.
                for (std::size_t k = 0; k < ch; ++k)
                    out[k] = static_cast<std::uint8_t>((src[a + k] + src[b + k] + src[cc + k] + src[d + k] + 2) / 4);
            }
        }
        c.levels.push_back(std::move(dst));
        w = nw;
        h = nh;
    }
    return c;
}

void TextureCache::SetDirectory(const std::filesystem::path& directory) { gDirectory = directory; }

std::filesystem::path TextureCache::CacheFile(const std::filesystem::path& directory, std::string_view bytes) {
    // The key covers the format, so files of another way of making pictures are never read.
    const std::uint64_t key = Hash64(bytes.data(), bytes.size(), Hash64(&FORMAT, sizeof FORMAT));
    // The name takes 4 + 16 + 4 characters and a terminating zero, 25 in all.
    char name[40];
    std::snprintf(name, sizeof name, "tex-%016llx.bin", static_cast<unsigned long long>(key));
    return directory / name;
}

bool TextureCache::Decode(std::string_view bytes, MipChain& out, std::string* error) {
    // Stays empty when there is no cache directory, which is also what skips the write at the end.
    std::filesystem::path file;
    if (!gDirectory.empty()) {
        file = CacheFile(gDirectory, bytes);
        if (ReadCache(file, out)) return true;
    }
    if (!DecodePicture(bytes, out, error)) return false;
    if (!file.empty()) WriteCache(file, out);
    return true;
}

}  // namespace salto
