// Shared by the GL tests: one hidden GL 3.3 context per test process, on SDL's offscreen driver.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine::test {

// Made on first use and kept until the process ends; ok() is false, with a reason, where no
// context can be had (the tests then skip).
class GlContext {
public:
    static GlContext& get() {
        static GlContext instance;
        return instance;
    }
    bool ok() const { return context != nullptr; }
    const std::string& reason() const { return why; }

private:
    GlContext() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = std::string("no SDL video: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("render test", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            why = std::string("no offscreen window: ") + SDL_GetError();
            return;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) why = std::string("no GL 3.3 context: ") + SDL_GetError();
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string why;
};

} // namespace engine::test
