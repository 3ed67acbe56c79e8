// GlProgram: one linked GLSL program and its uniform locations, built from the engine's shader sources.
#pragma once

#include <epoxy/gl.h>

namespace engine {

class Log;

// Every shader is written once for GLSL 330 core and GLSL ES 300; only this first line differs.
constexpr const char* GlslHeaderDesktop = "#version 330 core\n";
constexpr const char* GlslHeaderEs =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; on failure writes the driver's message to the log and returns false.
    bool build(Log& log, const char* name, const char* vertexBody, const char* fragmentBody,
               const char* header = GlslHeaderDesktop);
    GLuint id() const { return program; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program, name); }
    void use() const { glUseProgram(program); }

private:
    GLuint program = 0;
};

} // namespace engine
