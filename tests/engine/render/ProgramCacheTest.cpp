// Linked shader programs are kept where the driver hands them out and loaded instead of compiled
// next time; a damaged file, or one the driver refuses, is compiled from source again and replaced.
#include <gtest/gtest.h>

#include <cstring>

#include "RenderTestWindow.h"
#include "engine/core/Checksum.h"
#include "engine/platform/TempDir.h"
#include "engine/render/GlProgram.h"

using namespace salto;
using namespace salto::test;

namespace {

using RenderProgramCache = RenderWindowTest;

// The sources are also part of the cache key: Build and CacheFile get the same name and texts, or
// the test would look at the wrong file.
const char* VS = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform vec2 uOffset;
void main() { gl_Position = vec4(aPosition + uOffset, 0.0, 1.0); }
)";
const char* FS = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Scope guard for a setting that is static in GlProgram: an ASSERT that returns early still clears
// it, so later tests do not write into this directory.
struct CacheDirectory {
    explicit CacheDirectory(const std::filesystem::path& p) { GlProgram::SetCacheDirectory(p); }
    ~CacheDirectory() { GlProgram::SetCacheDirectory({}); }
};

}  // namespace

TEST_F(RenderProgramCache, ALinkedProgramIsKeptAndADamagedOneIsCompiledAgain) {
    GLint formats = 0;
    // The query is valid only from GL 4.1 or with the extension. Elsewhere formats stays 0 and the
    // test takes the skip path below.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    TempDir dir;
    // Declared after dir and so destroyed before it: the setting is cleared while the directory
    // still exists.
    CacheDirectory use(dir.path());
    const auto file = GlProgram::CacheFile(dir.path(), "probe", VS, FS);
    std::string error;
    GlProgram first;
    ASSERT_TRUE(first.Build("probe", VS, FS, &error)) << error;
    EXPECT_FALSE(first.fromCache());
    if (formats <= 0) {
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is kept without program binaries";
        GTEST_SKIP() << "this driver hands out no program binaries";
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string good = ReadFile(file);

    GlProgram second;
    ASSERT_TRUE(second.Build("probe", VS, FS, &error)) << error;
    EXPECT_TRUE(second.fromCache());
    // Uniform lookup has to work on a program loaded from its binary too, not just on a compiled
    // one.
    EXPECT_NE(second.Uniform("uColor"), -1);
    EXPECT_NE(GlProgram::CacheFile(dir.path(), "probe", VS, "#version 330 core\nvoid main() {}\n"), file)
        << "other sources, another file";

    // The driver's bytes changed with the checksum made to match: only the driver can refuse them.
    std::string refused = good;
    // The first 16 bytes and the 8-byte checksum at the end stay as they are; every seventh byte
    // between them changes. In a 100-byte file that is 16, 23 and so on up to 86.
    for (std::size_t i = 16; i < refused.size() - 8; i += 7) refused[i] = static_cast<char>(refused[i] ^ 0x5a);
    const std::uint64_t sum = Hash64(refused.data(), refused.size() - 8);
    std::memcpy(refused.data() + refused.size() - 8, &sum, 8);
    std::string flipped = good;
    // Here the checksum is left alone, so it no longer matches the content.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x01);
    struct Damage {
        const char* name;
        std::string bytes;
    } damages[] = {{"a byte flipped", flipped},
                   {"truncated", good.substr(0, good.size() - 3)},
                   {"bytes the driver refuses", refused},
                   {"not a cache file", "hello"},
                   {"empty", ""}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        WriteFile(file, d.bytes);
        GlProgram rebuilt;
        ASSERT_TRUE(rebuilt.Build("probe", VS, FS, &error)) << error;
        EXPECT_FALSE(rebuilt.fromCache());
        EXPECT_NE(rebuilt.Uniform("uColor"), -1);
        // A refused binary must not leave a GL error behind for later calls to trip over.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // A second build from the same file shows that the first one rewrote it.
        GlProgram next;
        ASSERT_TRUE(next.Build("probe", VS, FS, &error)) << error;
        EXPECT_TRUE(next.fromCache()) << "the damaged file was replaced by a good one";
    }
}
