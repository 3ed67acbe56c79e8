// SDL video start-up with the "no display" checks, the GL context and the drawable size.
#include "engine/app/game_window.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace engine {
namespace {

constexpr const char* HeadlessHint = "; use --headless to run without one";

// SDL falls back to its offscreen driver when there is no display; that is only wanted when asked for.
bool displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The same fallback when a display is named but cannot be reached: a player would get an invisible
// game, so offscreen only counts when asked for (SDL_VIDEODRIVER=offscreen, for screenshots).
bool offscreenWithoutAsking() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") != 0) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || std::strstr(asked, "offscreen") == nullptr;
}

} // namespace

std::unique_ptr<GameWindow> GameWindow::open(const Options& o) {
    if (!displayAvailable()) {
        std::cerr << "kestrune: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --headless to play without a window\n";
        return nullptr;
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "kestrune: no display to open a window on (" << SDL_GetError() << ")" << HeadlessHint
                  << "\n";
        return nullptr;
    }
    w->sdlStarted = true;
    if (offscreenWithoutAsking()) {
        std::cerr << "kestrune: no display to open a window on" << HeadlessHint << "\n";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window = SDL_CreateWindow("Kestrune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                 o.height, flags);
    if (!w->window) {
        std::cerr << "kestrune: could not open a window (" << SDL_GetError() << ")" << HeadlessHint << "\n";
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        std::cerr << "kestrune: no OpenGL 3.3 context (" << SDL_GetError() << ")" << HeadlessHint << "\n";
        return nullptr;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (!o.vsync)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    return w;
}

GameWindow::~GameWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
}

Screen GameWindow::screen() const {
    Screen s;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    s.width = pw > 0 ? pw : 1;
    s.height = ph > 0 ? ph : 1;
    s.pixelRatio = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    return s;
}

void GameWindow::toggleFullscreen() {
    setFullscreen(!isFullscreen());
}

bool GameWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GameWindow::setFullscreen(bool on) {
    if (on != isFullscreen()) SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::swap() {
    SDL_GL_SwapWindow(window);
}

} // namespace engine

// Mesa's software driver keeps some allocations until the process ends, by design; a sanitized
// build (leak checker on) would otherwise fail every run that opened a GL context.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\n";
}
