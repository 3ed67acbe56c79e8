// GameServices: what the game adds to the application for a whole run: the settings, the web services,
// the house ads, the multiplayer client and the room server it may host, the stored options, the focus-loss
// pause and the game's script commands.
#pragma once
#include <memory>
#include <string>

#include "engine/app/settings.hpp"

namespace engine {
class Application;
namespace net {
class NetModule;
}
} // namespace engine

namespace kestrune::server {
class EmbeddedRoomServer;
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
    void addOnlinePlay();

    engine::Application& app;
    engine::Settings loaded;
    std::unique_ptr<kestrune::server::EmbeddedRoomServer> roomServer;
    std::unique_ptr<engine::net::NetModule> net;
};

} // namespace game
