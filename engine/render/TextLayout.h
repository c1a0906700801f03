#pragma once
// Places the glyphs of a UTF-8 text in a rectangle: lines break at "\n" and, when a line is wider
// than the rectangle, at its last space (a single word wider than the rectangle overflows). The
// block of lines is pinned to the rectangle by the text's alignment; a line is fontSize high. Units
// are those of the rectangle (a UI element's local units), y up.
//
// One instance keeps its scratch buffers, so laying out every frame allocates nothing once warm.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace salto {

struct GlyphQuad {
    Vector2 min{0}, max{0};      // lower-left and upper-right corners
    Vector2 uvMin{0}, uvMax{0};  // atlas coordinates at those corners
};

class TextLayout {
public:
    // Appends the quads of `text` to `out`; returns the number of lines.
    int Layout(const Font& font, std::string_view text, float fontSize, const Rect& rect, TextAnchor alignment,
               std::vector<GlyphQuad>& out);

    // Width of the widest line, without wrapping.
    float MeasureWidth(const Font& font, std::string_view text, float fontSize);
    // The same for a text component as the interface draws it (its style's font, its size); 0 when
    // that font is missing.
    static float MeasureWidth(const Text& text);

private:
    struct Line {
        std::size_t begin, end;  // code point range, end exclusive
        float width;
    };
    void BreakLines(const Font& font, float scale, float maxWidth);

    std::vector<char32_t> _codepoints;
    std::vector<Line> _lines;
};

}  // namespace salto
