#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

namespace salto {

namespace {

constexpr char32_t EXTRA_MARKS[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                                    0x2022, 0x2026, 0x20AC, 0x2116, 0xFFFD};

}  // namespace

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

std::shared_ptr<const Font> Font::Load(const std::string& ttfPath, std::string* error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<const Font> {
        if (error) *error = ttfPath + ": " + what;
        return nullptr;
    };
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) return fail("cannot open the font file");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return fail("not a TrueType font");

    const std::vector<char32_t>& cps = Codepoints();
    std::vector<int> codes(cps.begin(), cps.end());
    std::vector<stbtt_packedchar> packed(codes.size());
    stbtt_pack_range range{};
    range.font_size = static_cast<float>(BAKE_PIXEL_HEIGHT);
    range.array_of_unicode_codepoints = codes.data();
    range.num_chars = static_cast<int>(codes.size());
    range.chardata_for_range = packed.data();

    auto font = std::make_shared<Font>();
    bool ok = false;
    // Grow the atlas until every glyph fits.
    for (int w = 1024, h = 1024; w <= 4096 && !ok; (w == h ? w *= 2 : h *= 2)) {
        font->_atlas.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, font->_atlas.data(), w, h, 0, 2, nullptr)) return fail("cannot start packing");
        stbtt_PackSetSkipMissingCodepoints(&pc, 1);
        ok = stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pc);
        font->_atlasWidth = w;
        font->_atlasHeight = h;
    }
    if (!ok) return fail("the glyphs do not fit a 4096 x 4096 atlas");

    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(BAKE_PIXEL_HEIGHT));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->_ascent = static_cast<float>(ascent) * scale;
    font->_descent = static_cast<float>(descent) * scale;

    font->_direct.assign(DIRECT_LIMIT, Glyph{});
    float aw = static_cast<float>(font->_atlasWidth), ah = static_cast<float>(font->_atlasHeight);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        g.present = stbtt_FindGlyphIndex(&info, codes[i]) != 0;
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.s0 = static_cast<float>(p.x0) / aw;
        g.t0 = static_cast<float>(p.y0) / ah;
        g.s1 = static_cast<float>(p.x1) / aw;
        g.t1 = static_cast<float>(p.y1) / ah;
        g.advance = p.xadvance;
        char32_t cp = cps[i];
        if (cp < DIRECT_LIMIT) font->_direct[cp] = g;
        else font->_extra.emplace_back(cp, g);
        if (cp == 0xFFFD) font->_replacement = g;
    }
    std::sort(font->_extra.begin(), font->_extra.end(), [](auto& a, auto& b) { return a.first < b.first; });
    if (!font->_replacement.present) font->_replacement = font->_direct['?'];
    return font;
}

std::shared_ptr<const Font> Font::Default(bool bold) {
    static std::mutex mutex;
    static std::shared_ptr<const Font> fonts[2];
    static bool tried[2] = {false, false};
    std::lock_guard<std::mutex> lock(mutex);
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        tried[i] = true;
        std::string err;
        fonts[i] = Load(bold ? BOLD_PATH : DEFAULT_PATH, &err);
        if (!fonts[i] && bold) {
            // Bold falls back to the regular face rather than to no text.
            fonts[i] = Load(DEFAULT_PATH, nullptr);
        }
        if (!fonts[i]) std::fprintf(stderr, "salto: %s; texts are not drawn\n", err.c_str());
    }
    return fonts[i];
}

bool Font::Has(char32_t codepoint) const {
    if (codepoint < DIRECT_LIMIT) return _direct[codepoint].present;
    auto it = std::lower_bound(_extra.begin(), _extra.end(), codepoint,
                               [](const auto& e, char32_t c) { return e.first < c; });
    return it != _extra.end() && it->first == codepoint && it->second.present;
}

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
