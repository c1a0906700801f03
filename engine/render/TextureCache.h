#pragma once
// Pictures made ready for the GPU on the CPU: decoded, alpha premultiplied, rows bottom first, and
// every mip level box-filtered here rather than by the driver (a software driver compiles a shader
// to generate mip levels, which costs a start-up far more than the filtering). The renderer calls
// Decode for each picture it uploads and BuildMipChain for pictures it makes itself.
//
// Made pictures are kept between runs in a cache directory (the app: the data directory's
// cache/textures), one file per picture keyed by a hash of the picture file's bytes; a cache file
// that is damaged in any way reads as absent, and the picture is decoded and written again.
//
// File, host byte order: "SALTOTEX", u32 format, u32 width, u32 height, u32 channels, u32 levels,
// the levels' pixels from the largest down, then a 64-bit hash of everything before it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace salto {

// A picture and its mip levels, level 0 first; each level halves the one before (rounding down,
// at least 1), as GL sizes them.
struct MipChain {
    int width = 0, height = 0, channels = 4;
    std::vector<std::vector<std::uint8_t>> levels;

    int LevelWidth(std::size_t level) const;
    int LevelHeight(std::size_t level) const;
};

// Levels by averaging 2 x 2 blocks (edge rows and columns of odd sizes are repeated), down to 1 x 1
// or to `maxLevels` levels in all (0: no limit).
MipChain BuildMipChain(int width, int height, int channels, std::vector<std::uint8_t> base, int maxLevels = 0);

class TextureCache {
public:
    static constexpr std::uint32_t FORMAT = 1;

    // Where made pictures are kept; empty (the default): nowhere. Set before the renderer starts.
    static void SetDirectory(const std::filesystem::path& directory);

    // An image file's bytes (PNG, or anything else stb_image reads) as a premultiplied RGBA mip
    // chain, from the cache when it holds these bytes. False, with the decoder's reason in `error`,
    // when the bytes are no picture.
    static bool Decode(std::string_view bytes, MipChain& out, std::string* error = nullptr);

    // The cache file for a picture file's bytes.
    static std::filesystem::path CacheFile(const std::filesystem::path& directory, std::string_view bytes);
};

}  // namespace salto
