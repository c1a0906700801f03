/*
 * Fits a number into its box by measuring it at full size, scaling the font size in proportion and
 * stepping down while it is still too wide.
 */
#include "game/ui/CoinTotalText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace salto {

int CoinTotalText::FittingSize(const Text& text, std::string_view digits, int fullSize) {
    const auto* rect = text.gameObject() ? text.gameObject()->GetComponent<RectTransform>() : nullptr;
    auto font = Font::Default(text.fontStyle() == FontStyle::Bold);
    if (!rect || !font) return fullSize;
    const float room = rect->rect().width;
    auto width = [&](int size) { return _layout.MeasureWidth(*font, digits, static_cast<float>(size)); };
    const float full = width(fullSize);
    // Past this line `full` is above `room` and `room` above zero. At size 40, digits 125 wide in
    // a box of 100 give a first guess of 40 * 100 / 125 = 32.
    if (full <= room || room <= 0) return fullSize;
    // Widths grow in step with the size; float rounding may leave the first guess a hair wide.
    int size = std::max(1, static_cast<int>(std::floor(static_cast<float>(fullSize) * room / full)));
    while (size > 1 && width(size) > room) --size;
    return size;
}

void CoinTotalText::Show(Text* text, int total) {
    if (!text) return;
    // The full size is read only for a new text: after a shrink, fontSize() would return the
    // reduced size and shorter totals would stay small.
    if (text != _text) {
        _text = text;
        _fullSize = text->fontSize();
    }
    std::string digits = std::to_string(total);  // at most 11 characters: no allocation
    text->SetFontSize(FittingSize(*text, digits, _fullSize));
    text->SetText(std::move(digits));
}

}  // namespace salto
