#pragma once
// Every interface word in the seven languages. Rows: 0 English, 1 Russian, 2 Portuguese, 3 Spanish,
// 4 Italian, 5 French, 6 German; word 0 of a row is that language's own name.
#include <string_view>

namespace salto {

class Localization {
public:
    Localization() = delete;

    static constexpr int WORD_COUNT = 37;

    // The UTF-8 text at that row and slot. Outside the table: no text, a view with a null data
    // pointer, which a text widget shows as empty.
    static std::string_view GetWord(int languageIndex, int wordNumber);

    // The two-letter code of each row, in row order.
    static constexpr std::string_view LANGUAGE_CODES[] = {"en", "ru", "pt", "es", "it", "fr", "de"};
    // The row of a language code (lower case), or -1 when the game has no such language.
    static int RowForLanguageCode(std::string_view code);
};

}  // namespace salto
