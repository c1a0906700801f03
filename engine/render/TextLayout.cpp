/*
 * Turns text into positioned glyph quads, or just measures it. Both paths decode the text to code
 * points and let BreakLines split them into ranges with widths; Layout then walks each range with
 * a pen. The code points and lines are scratch members overwritten by each call, so one instance
 * must not be used by two threads at once.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/Utf8.h"

namespace salto {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

float Advance(const Font& font, char32_t c, float scale) {
    if (c == U'\t') c = U' ';
    if (c < 0x20) return 0;  // control characters take no room
    return font.Find(c).advance * scale;
}

}  // namespace

// Splits greedily in one pass, remembering the last space. With 10-unit glyphs and a limit of 40,
// "aa bb" overflows at the second b: the line "aa" is stored with width 20, and the rest keeps 40
// - 30 = 10 before that b is added. A limit of 0 turns wrapping off.
void TextLayout::BreakLines(const Font& font, float scale, float maxWidth) {
    _lines.clear();
    std::size_t begin = 0;
    float width = 0;
    // The last breakable space of the current line: where it is and the widths around it.
    std::size_t space = SIZE_MAX;
    float widthBeforeSpace = 0, widthAfterSpace = 0;
    for (std::size_t i = 0; i < _codepoints.size(); ++i) {
        char32_t c = _codepoints[i];
        if (c == U'\n') {
            _lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            space = SIZE_MAX;
            continue;
        }
        float adv = Advance(font, c, scale);
        if (maxWidth > 0 && width + adv > maxWidth && !IsSpace(c) && space != SIZE_MAX) {
            _lines.push_back({begin, space, widthBeforeSpace});
            begin = space + 1;
            width -= widthAfterSpace;
            space = SIZE_MAX;
        }
        // A space that starts a line is no break point, as breaking there would leave an empty
        // line.
        if (IsSpace(c) && i > begin) {
            space = i;
            widthBeforeSpace = width;
            widthAfterSpace = width + adv;
        }
        width += adv;
    }
    // The last line is stored even when empty, so empty text still counts as one line.
    _lines.push_back({begin, _codepoints.size(), width});
    // Spaces at the end of a line take no room when aligning it.
    for (Line& l : _lines)
        while (l.end > l.begin && IsSpace(_codepoints[l.end - 1])) {
            l.width -= Advance(font, _codepoints[l.end - 1], scale);
            --l.end;
        }
}

int TextLayout::Layout(const Font& font, std::string_view text, float fontSize, const Rect& rect,
                       TextAnchor alignment, std::vector<GlyphQuad>& out) {
    _codepoints.clear();
    Utf8::Decode(text, _codepoints);
    float scale = fontSize / static_cast<float>(Font::BAKE_PIXEL_HEIGHT);
    BreakLines(font, scale, rect.width);

    Vector2 a = Text::AlignmentPoint(alignment);
    float blockHeight = fontSize * static_cast<float>(_lines.size());
    // With a.y at 0.5, a block 40 high in a rectangle from 0 to 100 has its top at 50 + 20 = 70
    // and its bottom at 30.
    float top = rect.y + a.y * rect.height + (1 - a.y) * blockHeight;
    for (std::size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        float baseline = top - font.ascent() * scale - fontSize * static_cast<float>(li);
        float pen = rect.x + a.x * (rect.width - line.width);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            char32_t c = _codepoints[i];
            if (c < 0x20 && c != U'\t') continue;
            const Font::Glyph& g = font.Find(c == U'\t' ? U' ' : c);
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                // Glyph boxes measure y downwards from the baseline, so y1 gives the lower edge,
                // and t1 goes with it below.
                q.min = {pen + g.x0 * scale, baseline - g.y1 * scale};
                q.max = {pen + g.x1 * scale, baseline - g.y0 * scale};
                q.uvMin = {g.s0, g.t1};
                q.uvMax = {g.s1, g.t0};
                out.push_back(q);
            }
            // Advances for blank glyphs too, which is how spaces take up room without a quad.
            pen += g.advance * scale;
        }
    }
    return static_cast<int>(_lines.size());
}

float TextLayout::MeasureWidth(const Font& font, std::string_view text, float fontSize) {
    _codepoints.clear();
    Utf8::Decode(text, _codepoints);
    BreakLines(font, fontSize / static_cast<float>(Font::BAKE_PIXEL_HEIGHT), 0);
    float w = 0;
    for (const Line& l : _lines) w = std::max(w, l.width);
    return w;
}

float TextLayout::MeasureWidth(const Text& text) {
    auto font = Font::Default(text.fontStyle() == FontStyle::Bold);
    if (!font) return 0;
    TextLayout layout;
    return layout.MeasureWidth(*font, text.text(), static_cast<float>(text.fontSize()));
}

}  // namespace salto
