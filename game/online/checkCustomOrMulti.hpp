// checkCustomOrMulti: the menu's mode buttons store the chosen game mode; it connects to and disconnects
// from the multiplayer service, and a menu that holds it is never left in a room.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/net/net_listener.hpp"

namespace game {

class checkCustomOrMulti : public engine::Component, public engine::net::NetListener {
public:
    bool multiplayer = false; // set by the scene; no behaviour
    std::string gameVersion = "1"; // no behaviour: the connection uses the application's own version
    bool isConnecting = false;     // no behaviour

    // Stores the mode its button passes (0, 1, 11 or 12; anything else is stored as it is).
    void check(std::int32_t isMulti);
    void disconnect();
    // Connects (to the game's own room server when no address is set) unless connected already; a
    // connection made here creates no room by itself.
    void gameconnectagain();

    void awake() override;
    void onDestroy() override;
    void onConnectedToMaster() override;
};

} // namespace game
