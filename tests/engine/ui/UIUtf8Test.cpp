/*
 * Runs well-formed and malformed byte strings through the UTF-8 decoder and the validity check,
 * comparing code points and verdicts.
 */
#include <gtest/gtest.h>

#include "engine/ui/Utf8.h"

using namespace salto;

namespace {

TEST(UIUtf8, DecodesAndReplacesBadSequences) {
    constexpr char32_t R = Utf8::REPLACEMENT;
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> expected;
        bool valid;
    };
    // A malformed sequence yields one replacement, not one per byte: E2 82 before z gives R, then
    // z. One literal is split after \x80 because the b would otherwise be read as another hex
    // digit.
    const std::vector<Case> cases = {
        {"ascii", "Go!", {'G', 'o', '!'}, true},
        {"latin and cyrillic", "\xC3\xA9\xD0\x96", {0xE9, 0x416}, true},
        {"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x98\x80", {0x20AC, 0x1F600}, true},
        {"stray continuation", "a\x80" "b", {'a', R, 'b'}, false},
        {"truncated at the end", "a\xE2\x82", {'a', R}, false},
        {"truncated before ascii", "\xE2\x82z", {R, 'z'}, false},
        {"overlong slash", "\xC0\xAF", {R}, false},
        {"surrogate", "\xED\xA0\x80", {R}, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R}, false},
        {"invalid lead byte", "\xFF", {R}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> out;
        Utf8::Decode(c.text, out);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid);
    }
}

}  // namespace
