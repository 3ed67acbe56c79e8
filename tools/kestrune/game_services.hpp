// GameServices: what the game adds to the application for a whole run: the settings, the web services,
// the house ads, the stored options, the focus-loss pause and the game's script commands.
#pragma once

#include <string>

#include "engine/app/settings.hpp"

namespace engine {
class Application;
}

namespace game {

// Make it after the application and before run(); it must outlive the run.
class GameServices {
public:
    explicit GameServices(engine::Application& app);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const engine::Settings& settings() const { return loaded; }

private:
    engine::Application& app;
    engine::Settings loaded;
};

} // namespace game
