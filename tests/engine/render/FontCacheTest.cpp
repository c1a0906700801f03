// The baked font atlas is kept in a cache file and read back on the next start; a damaged file is
// baked again, never used.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/TempDir.h"
#include "engine/render/Font.h"

using namespace salto;

namespace {

// The font file's raw bytes, from which CacheFile works out the cache path. A file that cannot be
// opened gives an empty vector, which makes the test skip.
std::vector<unsigned char> FontBytes() {
    std::ifstream in(Font::DEFAULT_PATH, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectSameFont(const Font& a, const Font& b) {
    EXPECT_EQ(a.atlasWidth(), b.atlasWidth());
    EXPECT_EQ(a.atlasHeight(), b.atlasHeight());
    // Compared inside EXPECT_TRUE, so a mismatch reports false instead of printing both atlases.
    EXPECT_TRUE(a.atlas() == b.atlas());
    EXPECT_EQ(a.ascent(), b.ascent());
    for (char32_t cp : {U'A', U'ж', U'€', U'\u2603'}) {  // the last one is missing: the replacement
        const Font::Glyph &x = a.Find(cp), &y = b.Find(cp);
        EXPECT_EQ(x.s0, y.s0);
        EXPECT_EQ(x.t1, y.t1);
        EXPECT_EQ(x.x1, y.x1);
        EXPECT_EQ(x.advance, y.advance);
        EXPECT_EQ(a.Has(cp), b.Has(cp));
    }
}

}  // namespace

TEST(FontCache, TheSecondLoadReadsTheCacheAndADamagedCacheIsBakedAgain) {
    if (FontBytes().empty()) GTEST_SKIP() << "no " << Font::DEFAULT_PATH;
    test::TempDir dir;
    std::string error;
    // Loaded without a cache directory, this font is the reference for all the later comparisons.
    auto baked = Font::Load(Font::DEFAULT_PATH, &error);
    ASSERT_NE(baked, nullptr) << error;

    auto first = Font::Load(Font::DEFAULT_PATH, &error, dir.path());
    ASSERT_NE(first, nullptr) << error;
    const auto file = Font::CacheFile(dir.path(), FontBytes());
    ASSERT_TRUE(std::filesystem::exists(file));
    // Each damaged variant is cut from this copy, and each rebuilt file must equal it byte for
    // byte, so baking the same font twice has to give identical output.
    const std::string good = test::ReadFile(file);
    ExpectSameFont(*baked, *first);
    auto again = Font::Load(Font::DEFAULT_PATH, &error, dir.path());
    ExpectSameFont(*baked, *again);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // XOR with a non-zero mask changes the byte whatever its value, and the file keeps its length.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    std::string wrongSize = good;
    wrongSize[20] = static_cast<char>(wrongSize[20] + 1);  // the atlas width
    const Damage damages[] = {{"truncated", good.substr(0, good.size() - 100)},
                              {"a byte flipped in the atlas", flipped},
                              {"a size that does not match", wrongSize},
                              {"not a cache file", "hello"},
                              {"empty", ""}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // WriteFile truncates first, so a short text such as "hello" leaves no good bytes behind
        // it. The load that follows must restore the file, and so each case starts from its own
        // damage alone.
        test::WriteFile(file, d.bytes);
        auto rebuilt = Font::Load(Font::DEFAULT_PATH, &error, dir.path());
        ASSERT_NE(rebuilt, nullptr);
        ExpectSameFont(*baked, *rebuilt);
        EXPECT_TRUE(test::ReadFile(file) == good) << "the damaged file is replaced by a good one";
    }
}
