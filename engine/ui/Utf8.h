#pragma once
// UTF-8 to code points for drawing text. Malformed input (stray continuation bytes, overlong forms,
// surrogates, truncated sequences, values above U+10FFFF) never stops drawing: each bad sequence
// becomes one U+FFFD.
#include <string_view>
#include <vector>

namespace salto {

class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Appends the code points of `text` to `out`.
    static void Decode(std::string_view text, std::vector<char32_t>& out);
    static bool IsValid(std::string_view text);
};

}  // namespace salto
