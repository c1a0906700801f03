#pragma once
// A linked GLSL program. Needs a current OpenGL 3.3 core context.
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

private:
    GLuint _id = 0;
};

}  // namespace salto
