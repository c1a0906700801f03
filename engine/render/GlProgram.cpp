#include "engine/render/GlProgram.h"

#include <vector>

namespace salto {

namespace {

GLuint Compile(GLenum type, const char* source, std::string* log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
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

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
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
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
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
    return true;
}

GLint GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

}  // namespace salto
