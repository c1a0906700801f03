#include "engine/ui/Utf8.h"

namespace salto {

namespace {

// Decodes one code point at `i`, advancing `i`; REPLACEMENT (and one byte) for a bad sequence.
char32_t Next(std::string_view s, std::size_t& i, bool& bad) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    bad = false;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    char32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        bad = true;
        return Utf8::REPLACEMENT;
    }
    std::size_t k = 1;
    for (; k < static_cast<std::size_t>(len); ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) break;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (k < static_cast<std::size_t>(len)) {
        // Truncated: skip the lead and the continuation bytes seen, resync on the next lead byte.
        i += k;
        bad = true;
        return Utf8::REPLACEMENT;
    }
    i += k;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        bad = true;
        return Utf8::REPLACEMENT;
    }
    return cp;
}

}  // namespace

void Utf8::Decode(std::string_view text, std::vector<char32_t>& out) {
    std::size_t i = 0;
    bool bad = false;
    while (i < text.size()) out.push_back(Next(text, i, bad));
}

bool Utf8::IsValid(std::string_view text) {
    std::size_t i = 0;
    bool bad = false;
    while (i < text.size()) {
        Next(text, i, bad);
        if (bad) return false;
    }
    return true;
}

}  // namespace salto
