/*
 * Bakes a TrueType font into one atlas of signed distance fields with a table of glyph metrics,
 * and looks glyphs up by code point. Load reads the font file and, given a cache directory, tries
 * a cache file named after a hash of all the inputs; on a miss it bakes and writes that file for
 * the next run. Low code points sit in a directly indexed table and the others in a sorted list,
 * and lookups that find nothing use a replacement glyph. Default adds a process-wide regular and
 * bold face, each loaded at most once, under a mutex.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace salto {

namespace {

// Single code points outside the ranges listed in Codepoints. The last, U+FFFD, is the one Bake
// takes as the replacement glyph.
constexpr char32_t EXTRA_MARKS[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                                    0x2022, 0x2026, 0x20AC, 0x2116, 0xFFFD};

}  // namespace

// Built once, on first use. Bake uses positions in this list as glyph indices, and CacheFile
// hashes it, so adding or reordering entries changes the cache file's name.
const std::vector<char32_t>& Font::Codepoints() {
    static const std::vector<char32_t> list = [] {
        std::vector<char32_t> v;
        for (char32_t c = 0x20; c <= 0x7E; ++c) v.push_back(c);
        for (char32_t c = 0xA0; c <= 0x17F; ++c) v.push_back(c);  // Latin-1 and Latin Extended-A
        for (char32_t c = 0x400; c <= 0x4FF; ++c) v.push_back(c);  // Cyrillic
        v.insert(v.end(), std::begin(EXTRA_MARKS), std::end(EXTRA_MARKS));
        return v;
    }();
    return list;
}

std::shared_ptr<const Font> Font::Load(const std::string& ttfPath, std::string* error,
                                       const std::filesystem::path& cacheDirectory) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        if (error) *error = ttfPath + ": cannot open the font file";
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (cacheDirectory.empty()) return Bake(data, ttfPath, error);
    const std::filesystem::path file = CacheFile(cacheDirectory, data);
    // A missing, damaged or outdated cache file only means baking again; it is not reported as an
    // error.
    if (auto cached = ReadCache(file)) return cached;
    auto font = Bake(data, ttfPath, error);
    if (font) font->WriteCache(file);
    return font;
}

std::shared_ptr<Font> Font::Bake(const std::vector<unsigned char>& data, const std::string& ttfPath, std::string* error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<Font> {
        if (error) *error = ttfPath + ": " + what;
        return nullptr;
    };
    // The font info points into the data instead of copying it, so the data must stay alive until
    // the baking is done.
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return fail("not a TrueType font");
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(BAKE_PIXEL_HEIGHT));

    // Distance fields are slow to make one by one; the glyphs are independent, so share them out.
    const std::vector<char32_t>& cps = Codepoints();
    // One code point's result, at the same index as in the list. The pixels are allocated by
    // stb_truetype and must be given back with stbtt_FreeSDF on every way out.
    struct Baked {
        int glyph = 0;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        float advance = 0;
    };
    std::vector<Baked> baked(cps.size());
    // Each worker takes every step-th code point: with 4 workers, number 1 bakes 1, 5, 9 and so
    // on. No two write the same entry and the font info is only read, so no lock is needed.
    auto bake = [&](std::size_t begin, std::size_t step) {
        for (std::size_t i = begin; i < cps.size(); i += step) {
            Baked& b = baked[i];
            b.glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cps[i]));
            // Glyph 0 is the font's picture for unknown characters. Skipping it leaves the entry
            // marked as absent, so lookups use our replacement.
            if (!b.glyph) continue;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, b.glyph, &advance, &bearing);
            b.advance = static_cast<float>(advance) * scale;
            // The values record distance from the outline, with EDGE_VALUE on the outline itself
            // and PADDING extra texels around the glyph. The result is null for a glyph without an
            // outline.
            b.pixels = stbtt_GetGlyphSDF(&info, scale, b.glyph, PADDING, EDGE_VALUE, DISTANCE_SCALE, &b.w, &b.h, &b.xoff,
                                         &b.yoff);
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of 1.
    std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(bake, t, workers);
    // The calling thread does the first share itself, so a single worker starts no threads. All
    // shares must be joined before the results are read.
    bake(0, workers);
    for (std::thread& t : threads) t.join();

    auto font = std::make_shared<Font>();
    std::vector<stbrp_rect> rects;
    for (std::size_t i = 0; i < baked.size(); ++i)
        if (baked[i].pixels) {
            stbrp_rect r{};
            // Glyphs without pixels get no rectangle, so positions in the two lists differ and the
            // id leads back to the baked entry.
            r.id = static_cast<int>(i);
            r.w = baked[i].w + 1;  // a texel of gap keeps neighbours from bleeding into each other
            r.h = baked[i].h + 1;
            rects.push_back(r);
        }
    bool packed = false;
    // Tries 1024 x 1024, 2048 x 1024, 2048 x 2048, 4096 x 2048 and 4096 x 4096, and stops at the
    // first that holds all the glyphs.
    for (int w = 1024, h = 1024; w <= 4096 && !packed; (w == h ? w *= 2 : h *= 2)) {
        // With at least as many nodes as the atlas is wide, the packer can work at full horizontal
        // resolution.
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(w));
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
        for (stbrp_rect& r : rects) r.was_packed = 0;
        packed = stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) != 0;
        // Noted inside the loop, because the loop's step changes w and h once more even after a
        // successful packing.
        font->_atlasWidth = w;
        font->_atlasHeight = h;
    }
    if (!packed) {
        for (Baked& b : baked) stbtt_FreeSDF(b.pixels, nullptr);
        return fail("the glyphs do not fit a 4096 x 4096 atlas");
    }

    const int aw = font->_atlasWidth, ah = font->_atlasHeight;
    font->_atlas.assign(static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah), 0);
    std::vector<Glyph> glyphs(cps.size());
    for (const stbrp_rect& r : rects) {
        const Baked& b = baked[static_cast<std::size_t>(r.id)];
        // Copies only the glyph's own size; the gap column and row included in the rectangle stay
        // zero.
        for (int y = 0; y < b.h; ++y)
            std::copy_n(b.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.w), b.w,
                        font->_atlas.begin() + static_cast<std::ptrdiff_t>((r.y + y) * aw + r.x));
        Glyph& g = glyphs[static_cast<std::size_t>(r.id)];
        // The corners are offsets from the pen position in baked pixels, with y pointing down. The
        // texture coordinates leave out the gap: x 256 and width 40 in a 1024 wide atlas give 0.25
        // to about 0.289.
        g.x0 = static_cast<float>(b.xoff);
        g.y0 = static_cast<float>(b.yoff);
        g.x1 = static_cast<float>(b.xoff + b.w);
        g.y1 = static_cast<float>(b.yoff + b.h);
        g.s0 = static_cast<float>(r.x) / static_cast<float>(aw);
        g.t0 = static_cast<float>(r.y) / static_cast<float>(ah);
        g.s1 = static_cast<float>(r.x + b.w) / static_cast<float>(aw);
        g.t1 = static_cast<float>(r.y + b.h) / static_cast<float>(ah);
    }
    for (std::size_t i = 0; i < baked.size(); ++i) {
        // Runs over all entries and not just the packed ones, so that glyphs without a picture
        // also get their advance.
        glyphs[i].present = baked[i].glyph != 0;
        glyphs[i].advance = baked[i].advance;  // spaces have an advance and no picture
        stbtt_FreeSDF(baked[i].pixels, nullptr);
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Both are measured upwards from the baseline, so the descent is normally negative.
    font->_ascent = static_cast<float>(ascent) * scale;
    font->_descent = static_cast<float>(descent) * scale;
    // Code points below the limit that are not in the list keep an empty glyph, which counts as
    // absent.
    font->_direct.assign(DIRECT_LIMIT, Glyph{});
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i];
        if (cp < DIRECT_LIMIT) font->_direct[cp] = glyphs[i];
        else font->_extra.emplace_back(cp, glyphs[i]);
        if (cp == 0xFFFD) font->_replacement = glyphs[i];
    }
    // Has and Find search this list by halving, which needs it in code point order.
    std::sort(font->_extra.begin(), font->_extra.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // A font without U+FFFD shows a question mark for what it lacks. If that is absent too, the
    // replacement stays an empty glyph.
    if (!font->_replacement.present) font->_replacement = font->_direct['?'];
    return font;
}

namespace {

// Guards the cache directory below as well as the faces held in Default.
std::mutex gDefaultMutex;
std::filesystem::path gCacheDirectory;

// Cache files: this header, the glyphs (code point, glyph) of the direct table and of the extra
// list, the replacement glyph, the atlas, then an FNV-1a checksum of everything before it.
constexpr char CACHE_MAGIC[8] = {'S', 'A', 'L', 'T', 'O', 'F', 'N', 'T'};
// Raise this when the file layout changes. It goes into both the file name and the header, so
// files in the former layout are no longer accepted.
constexpr std::uint32_t CACHE_FORMAT = 1;
// Written and read as raw bytes in the machine's own byte order. The members fill 36 bytes without
// padding.
struct CacheHeader {
    char magic[8];
    std::uint32_t format;
    std::uint32_t directCount, extraCount;
    std::int32_t atlasWidth, atlasHeight;
    float ascent, descent;
};

// A glyph as stored: its nine numbers and whether it is present, without padding, so the same
// font always writes the same bytes.
constexpr std::size_t GLYPH_BYTES = 9 * sizeof(float) + 1;

// Passing an earlier result as h continues that hash, so several separate blocks can be hashed as
// if they were one.
std::uint64_t Fnv1a(const void* bytes, std::size_t n, std::uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

std::filesystem::path Font::CacheFile(const std::filesystem::path& directory, const std::vector<unsigned char>& ttf) {
    // Everything the atlas depends on: the font, the baking settings and the code points.
    std::uint64_t key = Fnv1a(ttf.data(), ttf.size());
    // A setting that changes the baked result has to be listed here, or a cache file made with the
    // former value would still be used.
    const int settings[] = {BAKE_PIXEL_HEIGHT, PADDING, EDGE_VALUE, static_cast<int>(CACHE_FORMAT)};
    key = Fnv1a(settings, sizeof settings, key);
    key = Fnv1a(Codepoints().data(), Codepoints().size() * sizeof(char32_t), key);
    char name[40];
    std::snprintf(name, sizeof name, "font-%016llx.bin", static_cast<unsigned long long>(key));
    return directory / name;
}

// Failures are silent, since without the file the next run merely bakes again.
void Font::WriteCache(const std::filesystem::path& file) const {
    std::string bytes;
    auto put = [&](const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); };
    CacheHeader h{};
    std::memcpy(h.magic, CACHE_MAGIC, sizeof h.magic);
    h.format = CACHE_FORMAT;
    h.directCount = static_cast<std::uint32_t>(_direct.size());
    h.extraCount = static_cast<std::uint32_t>(_extra.size());
    h.atlasWidth = _atlasWidth;
    h.atlasHeight = _atlasHeight;
    h.ascent = _ascent;
    h.descent = _descent;
    put(&h, sizeof h);
    // Written field by field, because copying the struct whole would include its padding.
    // ReadCache reads the fields back in this same order.
    auto putGlyph = [&](const Glyph& g) {
        const float numbers[9] = {g.x0, g.y0, g.x1, g.y1, g.s0, g.t0, g.s1, g.t1, g.advance};
        put(numbers, sizeof numbers);
        const char present = g.present ? 1 : 0;
        put(&present, 1);
    };
    for (const Glyph& g : _direct) putGlyph(g);
    for (const auto& [cp, g] : _extra) {
        put(&cp, sizeof cp);
        putGlyph(g);
    }
    putGlyph(_replacement);
    put(_atlas.data(), _atlas.size());
    const std::uint64_t sum = Fnv1a(bytes.data(), bytes.size());
    put(&sum, sizeof sum);
    // Written aside and renamed, so a reader never sees half a file.
    std::error_code ec;
    // The error is not examined here: if the directory is missing, opening the file below fails
    // and ends the attempt.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return;
    }
    std::filesystem::rename(temp, file, ec);
    // A failed rename must not leave the temporary file behind.
    if (ec) std::filesystem::remove(temp, ec);
}

// Returns null for whatever does not match exactly, and Load then bakes the font and writes the
// file anew.
std::shared_ptr<Font> Font::ReadCache(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CacheHeader h{};
    if (bytes.size() < sizeof h + sizeof(std::uint64_t)) return nullptr;
    std::memcpy(&h, bytes.data(), sizeof h);
    // The counts and sizes are limited before they are used, so a damaged header cannot lead to a
    // huge size below. The direct table must have exactly DIRECT_LIMIT entries, because lookups
    // index it without a further check.
    if (std::memcmp(h.magic, CACHE_MAGIC, sizeof h.magic) != 0 || h.format != CACHE_FORMAT || h.directCount != DIRECT_LIMIT ||
        h.extraCount > 4096 || h.atlasWidth <= 0 || h.atlasHeight <= 0 || h.atlasWidth > 4096 || h.atlasHeight > 4096)
        return nullptr;
    const std::size_t atlasBytes = static_cast<std::size_t>(h.atlasWidth) * static_cast<std::size_t>(h.atlasHeight);
    const std::size_t expected = sizeof h + h.directCount * GLYPH_BYTES + h.extraCount * (sizeof(char32_t) + GLYPH_BYTES) +
                                 GLYPH_BYTES + atlasBytes + sizeof(std::uint64_t);
    // With the exact size confirmed, the reads below stay inside the buffer without checks of
    // their own. A direct glyph takes 37 bytes, nine floats and a flag; an extra one takes 41 with
    // its code point.
    if (bytes.size() != expected) return nullptr;
    std::uint64_t sum = 0;
    // Copied out because the checksum may lie at an address not aligned for a 64-bit number.
    std::memcpy(&sum, bytes.data() + expected - sizeof sum, sizeof sum);
    if (Fnv1a(bytes.data(), expected - sizeof sum) != sum) return nullptr;

    auto font = std::make_shared<Font>();
    std::size_t at = sizeof h;
    // Reads move through the buffer in the order WriteCache filled it; a change to one side needs
    // the same change to the other.
    auto get = [&](void* p, std::size_t n) {
        std::memcpy(p, bytes.data() + at, n);
        at += n;
    };
    auto getGlyph = [&](Glyph& g) {
        float n[9];
        get(n, sizeof n);
        g = {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], bytes[at] != 0};
        ++at;
    };
    font->_direct.resize(h.directCount);
    for (Glyph& g : font->_direct) getGlyph(g);
    font->_extra.resize(h.extraCount);
    for (auto& [cp, g] : font->_extra) {
        get(&cp, sizeof cp);
        getGlyph(g);
    }
    getGlyph(font->_replacement);
    font->_atlas.resize(atlasBytes);
    get(font->_atlas.data(), atlasBytes);
    font->_atlasWidth = h.atlasWidth;
    font->_atlasHeight = h.atlasHeight;
    font->_ascent = h.ascent;
    font->_descent = h.descent;
    return font;
}

// Affects only faces that Default has not tried yet, so it should be called before the first text
// is drawn.
void Font::SetCacheDirectory(const std::filesystem::path& directory) {
    std::lock_guard<std::mutex> lock(gDefaultMutex);
    gCacheDirectory = directory;
}

std::shared_ptr<const Font> Font::Default(bool bold) {
    static std::shared_ptr<const Font> fonts[2];
    static bool tried[2] = {false, false};
    // Held through the whole load, so a second thread waits for the face and does not bake it
    // again.
    std::lock_guard<std::mutex> lock(gDefaultMutex);
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a failure is remembered too: later calls return null without
        // touching the disk or repeating the warning.
        tried[i] = true;
        std::string err;
        fonts[i] = Load(bold ? BOLD_PATH : DEFAULT_PATH, &err, gCacheDirectory);
        if (!fonts[i] && bold) {
            // Bold falls back to the regular face rather than to no text.
            fonts[i] = Load(DEFAULT_PATH, nullptr, gCacheDirectory);
        }
        if (!fonts[i]) std::fprintf(stderr, "salto: %s; texts are not drawn\n", err.c_str());
    }
    return fonts[i];
}

// Tells whether the font has a glyph of its own for the code point. Unlike Find, it does not count
// the replacement.
bool Font::Has(char32_t codepoint) const {
    if (codepoint < DIRECT_LIMIT) return _direct[codepoint].present;
    auto it = std::lower_bound(_extra.begin(), _extra.end(), codepoint,
                               [](const auto& e, char32_t c) { return e.first < c; });
    return it != _extra.end() && it->first == codepoint && it->second.present;
}

// Always yields a glyph, though the replacement may itself be empty. The reference points into the
// font and is valid only while the font lives.
const Font::Glyph& Font::Find(char32_t codepoint) const {
    if (codepoint < DIRECT_LIMIT) {
        const Glyph& g = _direct[codepoint];
        return g.present ? g : _replacement;
    }
    auto it = std::lower_bound(_extra.begin(), _extra.end(), codepoint,
                               [](const auto& e, char32_t c) { return e.first < c; });
    if (it != _extra.end() && it->first == codepoint && it->second.present) return it->second;
    return _replacement;
}

}  // namespace salto
