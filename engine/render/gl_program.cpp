// Shader compile and link with readable errors.
#include "engine/render/gl_program.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Compiles a vertex and a fragment shader, links them and logs the driver's message when a step
// fails. The new program replaces the held one only after a successful link, so a failed build
// leaves the earlier program usable.
GLuint compile(Log& log, const char* name, GLenum type, const char* header, const char* body) {
    GLuint s = glCreateShader(type);
    // The header goes first because GLSL wants the version directive before any other code.
    const char* parts[2] = {header, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char msg[2048] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log.error(std::string("render: shader \"") + name + "\" (" +
                  (type == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::build(Log& log, const char* name, const char* vertexBody, const char* fragmentBody,
                      const char* header) {
    GLuint vs = compile(log, name, GL_VERTEX_SHADER, header, vertexBody);
    GLuint fs = compile(log, name, GL_FRAGMENT_SHADER, header, fragmentBody);
    // Both stages are compiled before this check, so one build reports the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char msg[2048] = {};
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        log.error(std::string("render: shader \"") + name + "\" does not link: " + msg);
        glDeleteProgram(p);
        return false;
    }
    // Uniform locations fetched from the old program must be looked up again.
    if (program) glDeleteProgram(program);
    program = p;
    return true;
}

} // namespace engine
