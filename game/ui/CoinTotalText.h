#pragma once
// A coin total drawn in a text beside its coin icon, for the navigation bar, the gameplay page's status
// panel and both result pages. Their boxes hold six digits, one more than the game pays up to; a longer
// total can only be a balance written into the store outside the game. It is shown whole, drawn smaller
// until it fits the box, so it never runs into the icon; the stored balance is left as it is.
#include <string_view>

#include "engine/render/TextLayout.h"

namespace salto {

class Text;

class CoinTotalText {
public:
    // Puts `total` into `text`, at the size the text had when first shown here, or smaller where that
    // is wider than the text's box.
    void Show(Text* text, int total);

    // The size `text` draws `digits` at within its box: `fullSize`, or the largest size below it that
    // fits (at least 1). `fullSize` when there is no font to measure with.
    int FittingSize(const Text& text, std::string_view digits, int fullSize);

private:
    const Text* _text = nullptr;
    int _fullSize = 0;
    TextLayout _layout;  // warm scratch: a coin picked up in flight measures without allocating
};

}  // namespace salto
