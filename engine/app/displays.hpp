// Displays: the screens the game runs on: how many there are, keeping them awake, fullscreen.
#pragma once

#include <memory>

namespace engine {

class GameWindow;

// Provided to the runtime by the running loop: the window's in a window, a stand-in headless.
class Displays {
public:
    virtual ~Displays() = default;
    // Connected displays; 0 when no display is in use (headless).
    virtual int count() const = 0;
    // Holds off the screen saver and display sleep while the game runs.
    virtual void keepAwake() = 0;
    virtual bool keptAwake() const = 0;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
};

// No display: remembers what it was asked, so a headless run behaves as a window would.
class HeadlessDisplays final : public Displays {
public:
    int count() const override { return 0; }
    void keepAwake() override { awake = true; }
    bool keptAwake() const override { return awake; }
    bool fullscreen() const override { return full; }
    void setFullscreen(bool on) override { full = on; }

private:
    bool awake = false;
    bool full = false;
};

// The desktop's displays through SDL, and the game's window.
std::unique_ptr<Displays> makeWindowDisplays(GameWindow& window);

} // namespace engine
