/*
 * Checks the text table behind Localization::GetWord, which takes a language row and a word index
 * and gives back a string view. Chosen cells are compared with exact bytes, the row order is tied
 * to the language names, a sweep looks for gaps, and the last test asks for cells outside the
 * table. The tests share no state and need no set-up, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/core/Configuration.h"
#include "game/data/Localization.h"

namespace salto {
namespace {

// Expected texts spelled as UTF-8 bytes, so a wrong accent or a look-alike letter cannot pass.
TEST(Localization, WordsOfEveryRowByteForByte) {
    struct Case {
        int language;
        int word;
        const char* text;
    };
    // Some literals are split, as in "\x87" "AIS", because a hex escape takes in all the hex
    // digits that follow it. Unsplit, the A of AIS would be read as part of the escape.
    const Case cases[] = {
        {0, 0, "ENGLISH"},
        {0, 35, "BACK"},
        {0, 36, "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS"},
        // РУССКИЙ
        {1, 0, "\xD0\xA0\xD0\xA3\xD0\xA1\xD0\xA1\xD0\x9A\xD0\x98\xD0\x99"},
        // ИГРАТЬ, both for "play" and "resume"
        {1, 10, "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90\xD0\xA2\xD0\xAC"},
        {1, 17, "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90\xD0\xA2\xD0\xAC"},
        // НЕ ПРОЙДЕН
        {1, 20, "\xD0\x9D\xD0\x95 \xD0\x9F\xD0\xA0\xD0\x9E\xD0\x99\xD0\x94\xD0\x95\xD0\x9D"},
        // СЧЕТ, written with Е, not Ё
        {1, 14, "\xD0\xA1\xD0\xA7\xD0\x95\xD0\xA2"},
        {2, 0, "PORTUGU\xC3\x8AS"},
        {2, 14, "PONTUA\xC3\x87\xC3\x83O"},
        {2, 24, "MOMENTO PUBLICIT\xC3\x81RIO"},
        {3, 0, "ESPA\xC3\x91OL"},
        {3, 21, "TOCA Y MANT\xC3\x89N"},
        {3, 14, "PUNTUACI\xC3\x93N"},
        {4, 8, "MODALIT\xC3\x80 CLASSICA"},
        {4, 33, "COLORE DEI CAPELLI"},
        {5, 0, "FRAN\xC3\x87" "AIS"},
        {5, 4, "D\xC3\x89TAILS PR\xC3\x89" "CIS"},
        {5, 20, "\xC3\x89" "CHOU\xC3\x89"},
        {6, 2, "T\xC3\x96NE"},
        {6, 35, "ZUR\xC3\x9C" "CK"},
        {6, 6, "DATENSCHUTZRICHTLINIE"},
        {6, 36, "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localization::GetWord(c.language, c.word), std::string_view(c.text))
            << "row " << c.language << " word " << c.word;
    }
}

// Word 0 is the language's own name, in the order of the language buttons.
TEST(Localization, RowsAreInLanguageOrder) {
    const char* names[] = {"ENGLISH",
                           "\xD0\xA0\xD0\xA3\xD0\xA1\xD0\xA1\xD0\x9A\xD0\x98\xD0\x99",
                           "PORTUGU\xC3\x8AS",
                           "ESPA\xC3\x91OL",
                           "ITALIANO",
                           "FRAN\xC3\x87" "AIS",
                           "DEUTSCH"};
    // names has seven entries, so the test must stop here if the count differs: a larger one would
    // make the loop read past the array.
    ASSERT_EQ(Configuration::LANGUAGE_COUNT, 7);
    for (int row = 0; row < Configuration::LANGUAGE_COUNT; ++row)
        EXPECT_EQ(Localization::GetWord(row, 0), std::string_view(names[row])) << "row " << row;
}

TEST(Localization, EveryRowIsFilledExceptTheFreeSlots) {
    const std::string_view english36 = Localization::GetWord(0, 36);
    for (int row = 0; row < Configuration::LANGUAGE_COUNT; ++row) {
        for (int word = 0; word < Localization::WORD_COUNT; ++word) {
            const std::string_view text = Localization::GetWord(row, word);
            ASSERT_NE(text.data(), nullptr) << "row " << row << " word " << word;
            // The check works both ways: words 25 to 30 must be empty, and a word next to them,
            // such as 24 or 31, must have text. An empty slot still has non-null data, unlike a
            // cell outside the table.
            EXPECT_EQ(text.empty(), word >= 25 && word <= 30) << "row " << row << " word " << word;
        }
        // The consent sentence is English in every row but the Russian one.
        EXPECT_EQ(Localization::GetWord(row, 36) == english36, row != 1) << "row " << row;
    }
}

TEST(Localization, OutsideTheTableThereIsNoText) {
    // Row 7 and word 37 are the first ones past the end, and -1 is the last before the start.
    const std::pair<int, int> outside[] = {{7, 0}, {0, 37}, {-1, 0}, {0, -1}, {100, 100}};
    for (auto [row, word] : outside) {
        const std::string_view text = Localization::GetWord(row, word);
        EXPECT_EQ(text.data(), nullptr) << row << ", " << word;
        EXPECT_TRUE(text.empty());
    }
}

}  // namespace
}  // namespace salto
