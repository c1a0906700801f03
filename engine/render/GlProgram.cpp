/*
 * Turns GLSL sources into a linked program, trying a stored driver binary first and compiling only
 * when there is none it can use. Build derives one file path from the name, the sources and the
 * driver's strings; LoadCached checks and loads that file, and KeepCached writes it after a fresh
 * link. The two agree on the header layout and the trailing hash, so they must change together.
 * Build and CacheFile need a current context, as even the file name depends on glGetString.
 */
#include "engine/render/GlProgram.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Checksum.h"
#include "engine/platform/AtomicFile.h"

namespace salto {

namespace {

// Cache files, host byte order: "SALTOPRG", u32 binary format, u32 length, the driver's bytes, then a
// 64-bit hash of everything before it.
constexpr char MAGIC[8] = {'S', 'A', 'L', 'T', 'O', 'P', 'R', 'G'};
// 64 << 20 is 67,108,864 bytes: the limit given to the reader, and larger binaries are not stored.
constexpr std::size_t MAX_BINARY_BYTES = std::size_t{64} << 20;
// Copied to and from the file as raw bytes, so its layout is the file format: 8 + 4 + 4 = 16
// bytes, which with the 8-byte hash makes 24 the smallest size LoadCached accepts.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t length;
};

// The main thread sets it before the renderer starts and only reads it afterwards.
std::filesystem::path gCacheDirectory;

// The version and extension are tested first because older contexts do not know the query below
// and would raise a GL error.
bool DriverKeepsPrograms() {
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Hashes the terminating zero too, so that moving text from the end of one string to the start of
// the next changes the chained key. A null string leaves the seed as it was.
std::uint64_t HashText(const char* text, std::uint64_t seed) {
    return text ? Hash64(text, std::strlen(text) + 1, seed) : seed;
}

// Returns 0 on failure, with the compiler's message in log; otherwise the caller owns the shader
// and must delete it.
GLuint Compile(GLenum type, const char* source, std::string* log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte, so that the text is a valid empty string when the driver has no
        // log.
        std::vector<char> text(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        *log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

void GlProgram::SetCacheDirectory(const std::filesystem::path& directory) { gCacheDirectory = directory; }

std::filesystem::path GlProgram::CacheFile(const std::filesystem::path& directory, const char* name,
                                           const char* vertexSource, const char* fragmentSource) {
    // Another driver, or another version of it, cannot load this one's programs.
    std::uint64_t key = HashText(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), 0xcbf29ce484222325ull);
    key = HashText(reinterpret_cast<const char*>(glGetString(GL_VERSION)), key);
    key = HashText(vertexSource, key);
    key = HashText(fragmentSource, key);
    std::string file = "prog-";
    // The name only makes the file recognisable: "a/b" and "a b" both become "a_b", and the hash
    // tells their sources apart.
    for (const char* c = name; *c; ++c) file += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    char hex[24];
    // One dash, 16 digits, ".bin" and the terminator take 22 of the 24 bytes.
    std::snprintf(hex, sizeof hex, "-%016llx.bin", static_cast<unsigned long long>(key));
    return directory / (file + hex);
}

bool GlProgram::LoadCached(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    if (!AtomicFile::Read(file.string(), bytes, MAX_BINARY_BYTES).empty() || bytes.size() < sizeof(Header) + sizeof(std::uint64_t))
        return false;
    Header h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    // The length comes from the file, so it must fit the real size exactly before it serves as an
    // offset below: a 1000-byte binary needs a file of 16 + 1000 + 8 = 1024 bytes.
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || bytes.size() != sizeof h + h.length + sizeof(std::uint64_t))
        return false;
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + sizeof h + h.length, sizeof sum);
    if (Hash64(bytes.data(), sizeof h + h.length) != sum) return false;
    _id = glCreateProgram();
    glProgramBinary(_id, h.format, bytes.data() + sizeof h, static_cast<GLsizei>(h.length));
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A driver update, or bytes it does not take: compiled from source instead.
        glDeleteProgram(_id);
        _id = 0;
        // Drains the errors a refused binary may have raised, so that a later glGetError does not
        // blame another call.
        while (glGetError() != GL_NO_ERROR) {
        }
        return false;
    }
    return true;
}

void GlProgram::KeepCached(const std::filesystem::path& file) const {
    GLint length = 0;
    glGetProgramiv(_id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > MAX_BINARY_BYTES) return;
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    // Leaves room for the header in front; it is filled in last, as the format and true length are
    // known only after the driver has written.
    std::string bytes(sizeof h + static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(_id, length, &written, &format, bytes.data() + sizeof h);
    if (written <= 0) return;
    // Cut to what was really written, or the size test in LoadCached would reject the file.
    bytes.resize(sizeof h + static_cast<std::size_t>(written));
    h.format = format;
    h.length = static_cast<std::uint32_t>(written);
    std::memcpy(bytes.data(), &h, sizeof h);
    const std::uint64_t sum = Hash64(bytes.data(), bytes.size());
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    // A cache file needs no flush to the disk: one cut short by a crash fails its checksum.
    AtomicFile::WriteUnflushed(file.string(), std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    _fromCache = false;
    std::filesystem::path cacheFile;
    // An empty cacheFile means no caching for the rest of this function.
    if (!gCacheDirectory.empty() && DriverKeepsPrograms()) {
        cacheFile = CacheFile(gCacheDirectory, name, vertexSource, fragmentSource);
        if (LoadCached(cacheFile)) {
            _fromCache = true;
            return true;
        }
    }
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &log);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    _id = glCreateProgram();
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    if (!cacheFile.empty()) glProgramParameteri(_id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(_id, len, nullptr, text.data());
        if (error) *error = std::string(name) + " program: " + text.data();
        glDeleteProgram(_id);
        _id = 0;
        return false;
    }
    if (!cacheFile.empty()) KeepCached(cacheFile);
    return true;
}

GLint GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

}  // namespace salto
