// GameWindow: the SDL window with its OpenGL 3.3 context, its drawable size and fullscreen toggle.
#pragma once

#include <memory>

#include "engine/app/options.hpp"
#include "engine/core/screen.hpp"

struct SDL_Window;

namespace engine {

class GameWindow {
public:
    // Opens the window (resizable, high-DPI aware) and a GL 3.3 core context. On failure prints one
    // line that points to --headless and returns null.
    static std::unique_ptr<GameWindow> open(const Options& options);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Drawable pixels (not window points) and the ratio between the two.
    Screen screen() const;
    void toggleFullscreen();
    bool isFullscreen() const;
    void setFullscreen(bool on);
    void swap();
    SDL_Window* handle() const { return window; }

private:
    GameWindow() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool sdlStarted = false;
};

} // namespace engine
