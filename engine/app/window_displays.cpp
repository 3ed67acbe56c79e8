// The window's Displays: SDL's display list and screen saver, the window's fullscreen state.
#include <SDL.h>

#include "engine/app/displays.hpp"
#include "engine/app/game_window.hpp"

namespace engine {

namespace {

// Answers display queries by asking SDL or the game window at each call, keeping no state of its
// own that could go stale. It only borrows the window, which must outlive it.
class WindowDisplays final : public Displays {
public:
    explicit WindowDisplays(GameWindow& window) : window(window) {}
    int count() const override {
        const int n = SDL_GetNumVideoDisplays();
        // SDL reports failure as a negative number; callers get 0 displays instead.
        return n > 0 ? n : 0;
    }
    void keepAwake() override { SDL_DisableScreenSaver(); }
    bool keptAwake() const override { return SDL_IsScreenSaverEnabled() == SDL_FALSE; }
    bool fullscreen() const override { return window.isFullscreen(); }
    void setFullscreen(bool on) override { window.setFullscreen(on); }

private:
    GameWindow& window;
};

} // namespace

std::unique_ptr<Displays> makeWindowDisplays(GameWindow& window) {
    return std::make_unique<WindowDisplays>(window);
}

} // namespace engine
