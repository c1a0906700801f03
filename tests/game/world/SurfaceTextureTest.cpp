// The locations' surface textures (sprites/location*/tex_*.png) repeat across grounds and walls, so
// each must run on over its own edges: a seam shows as a step between the last and the first column
// (or row) larger than any step between neighbours inside the picture. Patterned textures (bricks,
// planks) have their joints inside too, so a joint at the edge does not count as a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"

namespace salto {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    int At(int x, int y, int channel) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                    static_cast<std::size_t>(channel)];
    }
};

// Mean colour difference between column a and column b (or rows, when `rows`), over the picture.
double Step(const Picture& p, bool rows, int a, int b) {
    const int length = rows ? p.width : p.height;
    long total = 0;
    for (int i = 0; i < length; ++i)
        for (int c = 0; c < 3; ++c)
            total += std::abs(rows ? p.At(i, a, c) - p.At(i, b, c) : p.At(a, i, c) - p.At(b, i, c));
    return static_cast<double>(total) / (length * 3);
}

struct EdgeSteps {
    double wrap = 0;     // last column or row against the first
    double inside = 0;   // the largest between neighbours within the picture
};

EdgeSteps Steps(const Picture& p, bool rows) {
    const int count = rows ? p.height : p.width;
    EdgeSteps s;
    s.wrap = Step(p, rows, count - 1, 0);
    for (int i = 0; i + 1 < count; ++i) s.inside = std::max(s.inside, Step(p, rows, i, i + 1));
    return s;
}

Picture Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MipChain chain;
    std::string error;
    EXPECT_TRUE(TextureCache::Decode(bytes, chain, &error)) << file << ": " << error;
    Picture p;
    if (chain.levels.empty()) return p;
    p.width = chain.width;
    p.height = chain.height;
    p.rgba = chain.levels[0];
    return p;
}

std::vector<std::filesystem::path> SurfaceTextures() {
    std::vector<std::filesystem::path> out;
    for (const auto& dir : std::filesystem::directory_iterator(std::filesystem::path(SALTO_CONTENT_DIR) / "sprites")) {
        if (!dir.is_directory() || dir.path().filename().string().rfind("location", 0) != 0) continue;
        for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = file.path().filename().string();
            if (name.rfind("tex_", 0) == 0 && file.path().extension() == ".png") out.push_back(file.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SurfaceTextures, RunOnOverTheirEdges) {
    const std::vector<std::filesystem::path> textures = SurfaceTextures();
    ASSERT_GE(textures.size(), 4u) << "the locations' surface textures were not found";
    for (const auto& file : textures) {
        const Picture p = Load(file);
        ASSERT_GT(p.width, 1) << file;
        for (bool rows : {false, true}) {
            const EdgeSteps s = Steps(p, rows);
            EXPECT_LE(s.wrap, s.inside) << file.filename() << (rows ? ": bottom row against the top" : ": right column against the left")
                                        << " steps by " << s.wrap << ", more than any neighbours inside (" << s.inside << ")";
        }
    }
}

}  // namespace
}  // namespace salto
