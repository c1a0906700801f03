#pragma once
// A linked GLSL program. Needs a current OpenGL 3.3 core context.
//
// Where the driver hands out linked programs (GL 4.1 or ARB_get_program_binary with at least one
// binary format) and a cache directory is set (the app: the data directory's cache/shaders), a linked
// program is kept there and loaded instead of compiled on the next start. The file is keyed by the
// sources, the driver's name and version; a file that fails its checksum, or that the driver refuses,
// is compiled from source again and replaced.
#include <filesystem>
#include <string>

#include <epoxy/gl.h>

namespace salto {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; on failure returns false with the compiler's log in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint id() const { return _id; }
    // -1 when the program has no such active uniform (GL ignores writes to -1).
    GLint Uniform(const char* name) const;
    void Use() const { glUseProgram(_id); }
    // Forgets the program without deleting it: its context is already gone.
    void Abandon() { _id = 0; }
    // Whether the last Build loaded a kept program rather than compiling.
    bool fromCache() const { return _fromCache; }

    // Empty (the default): nothing is kept. Set before programs are built.
    static void SetCacheDirectory(const std::filesystem::path& directory);
    // The cache file of a program's sources under the current context's driver.
    static std::filesystem::path CacheFile(const std::filesystem::path& directory, const char* name,
                                           const char* vertexSource, const char* fragmentSource);

private:
    bool LoadCached(const std::filesystem::path& file);
    void KeepCached(const std::filesystem::path& file) const;

    GLuint _id = 0;
    bool _fromCache = false;
};

}  // namespace salto
