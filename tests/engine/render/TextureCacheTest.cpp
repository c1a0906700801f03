// Pictures decode to premultiplied, bottom-first pixels with CPU-made mip levels; the result is kept
// in a cache file and read back next time; a damaged file is decoded and written again, never used.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>
#include <vector>

#include "engine/platform/TempDir.h"
#include "engine/render/TextureCache.h"

using namespace salto;

namespace {

// An RGBA picture as a PNG file's bytes; rows top first, as files store them.
std::string SmallPng(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::string out;
    stbi_write_png_to_func([](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size)); },
                           &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

const std::vector<std::uint8_t> PICTURE = {
    // top row: opaque red, half-transparent white, transparent green
    255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0,
    // bottom row: opaque blue, opaque black, opaque white
    0, 0, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255};

// Points the cache at a directory for one test and away again, whatever the test's end.
struct CacheDirectory {
    explicit CacheDirectory(const std::filesystem::path& p) { TextureCache::SetDirectory(p); }
    ~CacheDirectory() { TextureCache::SetDirectory({}); }
};

void ExpectSameChain(const MipChain& a, const MipChain& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_TRUE(a.levels == b.levels);
}

}  // namespace

TEST(TextureCache, PicturesArePremultipliedBottomFirstWithBoxFilteredLevels) {
    MipChain c;
    std::string error;
    ASSERT_TRUE(TextureCache::Decode(SmallPng(PICTURE, 3, 2), c, &error)) << error;
    ASSERT_EQ(c.width, 3);
    ASSERT_EQ(c.height, 2);
    ASSERT_EQ(c.levels.size(), 2u);  // 3 x 2, then 1 x 1
    const std::vector<std::uint8_t> base = {
        0, 0, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255,  // the file's bottom row comes first
        255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0};   // colour times alpha
    EXPECT_EQ(c.levels[0], base);
    // The 1 x 1 level averages the left 2 x 2 block; the odd third column has no partner at this size.
    const std::vector<std::uint8_t> last = {(0 + 0 + 255 + 128 + 2) / 4, (0 + 0 + 0 + 128 + 2) / 4,
                                            (255 + 0 + 0 + 128 + 2) / 4, (255 + 255 + 255 + 128 + 2) / 4};
    EXPECT_EQ(c.levels[1], last);

    struct Case {
        int width, height, channels, maxLevels;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {8, 2, 1, 0, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},  // the short side stays at 1
        {5, 5, 4, 0, {{5, 5}, {2, 2}, {1, 1}}},
        {16, 16, 4, 3, {{16, 16}, {8, 8}, {4, 4}}},      // cut at the asked number of levels
        {1, 1, 4, 0, {{1, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(k.width * k.height * k.channels), 200);
        const MipChain m = BuildMipChain(k.width, k.height, k.channels, pixels, k.maxLevels);
        ASSERT_EQ(m.levels.size(), k.sizes.size());
        for (std::size_t level = 0; level < m.levels.size(); ++level) {
            EXPECT_EQ(m.LevelWidth(level), k.sizes[level].first);
            EXPECT_EQ(m.LevelHeight(level), k.sizes[level].second);
            EXPECT_EQ(m.levels[level], std::vector<std::uint8_t>(static_cast<std::size_t>(k.sizes[level].first * k.sizes[level].second * k.channels), 200));
        }
    }
}

TEST(TextureCache, TheSecondDecodeReadsTheCacheAndADamagedCacheIsDecodedAgain) {
    test::TempDir dir;
    const std::string png = SmallPng(PICTURE, 3, 2);
    MipChain fresh;
    ASSERT_TRUE(TextureCache::Decode(png, fresh));  // no directory yet: nothing is kept
    CacheDirectory use(dir.path());
    const auto file = TextureCache::CacheFile(dir.path(), png);
    EXPECT_FALSE(std::filesystem::exists(file));

    MipChain first, again;
    ASSERT_TRUE(TextureCache::Decode(png, first));
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string good = test::ReadFile(file);
    ExpectSameChain(fresh, first);
    ASSERT_TRUE(TextureCache::Decode(png, again));
    ExpectSameChain(fresh, again);
    // Another picture has a file of its own.
    EXPECT_NE(TextureCache::CacheFile(dir.path(), SmallPng(std::vector<std::uint8_t>(24, 9), 3, 2)), file);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x40);  // a pixel of level 0
    std::string wrongWidth = good;
    wrongWidth[12] = static_cast<char>(wrongWidth[12] + 1);
    std::string wrongLevels = good;
    wrongLevels[24] = static_cast<char>(wrongLevels[24] + 1);
    const Damage damages[] = {{"truncated", good.substr(0, good.size() - 5)},
                              {"a byte flipped in the pixels", flipped},
                              {"a width that does not match", wrongWidth},
                              {"a level count that does not match", wrongLevels},
                              {"longer than written", good + "x"},
                              {"not a cache file", "hello"},
                              {"empty", ""}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        test::WriteFile(file, d.bytes);
        MipChain rebuilt;
        ASSERT_TRUE(TextureCache::Decode(png, rebuilt));
        ExpectSameChain(fresh, rebuilt);
        EXPECT_TRUE(test::ReadFile(file) == good) << "the damaged file is replaced by a good one";
    }

    MipChain none;
    std::string error;
    EXPECT_FALSE(TextureCache::Decode("not a picture", none, &error));
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(TextureCache::CacheFile(dir.path(), "not a picture")));
}
