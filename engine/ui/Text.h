#pragma once
// A line or block of UTF-8 text in the interface font, tinted by the graphic's colour, placed in its
// rectangle by a nine-way alignment. Texts do not catch pointers unless asked to.
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/ui/Graphic.h"

namespace salto {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class FontStyle { Normal = 0, Bold = 1 };

template <>
struct FieldCodec<TextAnchor> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, TextAnchor& v);
};
template <>
struct FieldCodec<FontStyle> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, FontStyle& v);
};

class Text : public Graphic {
public:
    static constexpr int DEFAULT_FONT_SIZE = 14;

    Text() : Graphic(false) {}

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Height of a line in canvas units.
    int fontSize() const { return _fontSize; }
    // Sizes below 1 are ignored.
    void SetFontSize(int size);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style) { _fontStyle = style; }

    // Where in the rectangle the text block is pinned, as fractions from the lower-left corner:
    // UpperLeft is (0, 1), MiddleCenter (0.5, 0.5), LowerRight (1, 0).
    static Vector2 AlignmentPoint(TextAnchor alignment);

    void Reflect(Reflector& r) override;

private:
    std::string _text;
    int _fontSize = DEFAULT_FONT_SIZE;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    FontStyle _fontStyle = FontStyle::Normal;
};

}  // namespace salto
