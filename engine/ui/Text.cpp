/*
 * Reads a text element's settings from content and turns its alignment into a point of the
 * rectangle. The codecs' tables repeat the enumerators' numbers, so they must change together with
 * the enums. A font size below 1 is kept out on both ways in: Reflect fails the load, while
 * SetFontSize keeps the old size.
 */
#include "engine/ui/Text.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/NamedEnum.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Text);

void FieldCodec<TextAnchor>::Read(LoadContext& ctx, const nlohmann::json& j, TextAnchor& v) {
    v = static_cast<TextAnchor>(detail::ReadNamedEnum(ctx, j,
                                                      {{"UpperLeft", 0},
                                                       {"UpperCenter", 1},
                                                       {"UpperRight", 2},
                                                       {"MiddleLeft", 3},
                                                       {"MiddleCenter", 4},
                                                       {"MiddleRight", 5},
                                                       {"LowerLeft", 6},
                                                       {"LowerCenter", 7},
                                                       {"LowerRight", 8}}));
}

void FieldCodec<FontStyle>::Read(LoadContext& ctx, const nlohmann::json& j, FontStyle& v) {
    v = static_cast<FontStyle>(detail::ReadNamedEnum(ctx, j, {{"Normal", 0}, {"Bold", 1}}));
}

void Text::Reflect(Reflector& r) {
    ReflectGraphic(r);
    r.Field("text", _text);
    r.Field("fontSize", _fontSize);
    r.Field("alignment", _alignment);
    r.Field("fontStyle", _fontStyle);
    r.Check(_fontSize >= 1, "fontSize", "must be at least 1");
}

void Text::SetFontSize(int size) {
    if (size >= 1) _fontSize = size;
}

Vector2 Text::AlignmentPoint(TextAnchor alignment) {
    int i = static_cast<int>(alignment);
    // A number outside the enumeration, which a cast can produce, counts as UpperLeft.
    if (i < 0 || i > 8) i = 0;
    // The values run row by row from the top, three to a row. LowerCenter is 7: column 1, row 2,
    // giving (0.5, 0).
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace salto
