#pragma once
// A TrueType font baked once into a single-channel atlas of signed distance fields, so that glyphs
// stay sharp from small labels to big scores: Basic Latin, Latin-1, Latin
// Extended-A, Cyrillic and a few typographic marks (dashes, quotes, ellipsis, the euro sign, the
// numero sign, the replacement character), which covers every interface language. Code points the
// atlas lacks draw as U+FFFD.
//
// Metrics are in baked pixels for a line height of BAKE_PIXEL_HEIGHT (ascent - descent); glyph
// offsets are y-down from the pen on the baseline, as the atlas is stored top row first. An atlas
// texel holds EDGE_VALUE on a glyph's outline, rising by DISTANCE_SCALE per baked pixel inwards; each
// glyph's quad has PADDING pixels of falling distance around the outline, where its soft edge lies.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace salto {

class Font {
public:
    static constexpr int BAKE_PIXEL_HEIGHT = 40;
    static constexpr int PADDING = 5;
    static constexpr int EDGE_VALUE = 128;
    static constexpr float DISTANCE_SCALE = 128.0f / PADDING;
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, baked pixels, y down
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;  // atlas coordinates, t = 0 at the top row
        float advance = 0;
        bool present = false;
    };

    // Reads and bakes a .ttf file; null and a message in `error` when it cannot. With a cache
    // directory the baked atlas is kept there, keyed by a hash of the font file and the baking
    // settings, and read back instead of baked on the next start; a cache file that does not check
    // out (wrong key, size or checksum) is baked again and replaced, never used.
    static std::shared_ptr<const Font> Load(const std::string& ttfPath, std::string* error,
                                            const std::filesystem::path& cacheDirectory = {});
    // The interface fonts, baked (or read from the cache) on first use and kept for the run; null
    // when the file is missing (reported once on stderr).
    static std::shared_ptr<const Font> Default(bool bold = false);
    // Where Default keeps its baked atlases (the app: the data directory's cache); empty: nowhere.
    static void SetCacheDirectory(const std::filesystem::path& directory);
    // The cache file Load uses for a font file's bytes.
    static std::filesystem::path CacheFile(const std::filesystem::path& directory, const std::vector<unsigned char>& ttf);

    // The glyph of a code point, or the replacement glyph.
    const Glyph& Find(char32_t codepoint) const;
    bool Has(char32_t codepoint) const;

    float ascent() const { return _ascent; }
    float descent() const { return _descent; }  // negative, below the baseline
    int atlasWidth() const { return _atlasWidth; }
    int atlasHeight() const { return _atlasHeight; }
    const std::vector<std::uint8_t>& atlas() const { return _atlas; }

    // The code points the atlas is baked with.
    static const std::vector<char32_t>& Codepoints();

private:
    static std::shared_ptr<Font> Bake(const std::vector<unsigned char>& data, const std::string& ttfPath, std::string* error);
    static std::shared_ptr<Font> ReadCache(const std::filesystem::path& file);
    void WriteCache(const std::filesystem::path& file) const;

    static constexpr char32_t DIRECT_LIMIT = 0x500;  // code points below this are looked up directly
    std::vector<Glyph> _direct;                      // indexed by code point
    std::vector<std::pair<char32_t, Glyph>> _extra;  // sorted by code point
    Glyph _replacement;
    float _ascent = 0, _descent = 0;
    int _atlasWidth = 0, _atlasHeight = 0;
    std::vector<std::uint8_t> _atlas;
};

}  // namespace salto
