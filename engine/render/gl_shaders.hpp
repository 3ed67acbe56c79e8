// The GLSL bodies of the renderer's programs (the version line is added by GlProgram).
#pragma once

namespace engine::shaders {

extern const char* const litVertex;
extern const char* const litFragment;
extern const char* const depthVertex;
extern const char* const depthFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const particleVertex;
extern const char* const particleFragment;

} // namespace engine::shaders
