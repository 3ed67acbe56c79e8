// checkCustomOrMulti: the menu's mode buttons store the chosen game mode.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"

namespace game {

// Connecting to and disconnecting from the multiplayer service (disconnect, gameconnectagain, the
// connected-to-master callback) and leaving a room on creation join this component with online play.
class checkCustomOrMulti : public engine::Component {
public:
    bool multiplayer = false; // set by the scene; no behaviour
    std::string gameVersion = "1";
    bool isConnecting = false;

    // Stores the mode its button passes (0, 1, 11 or 12; anything else is stored as it is).
    void check(std::int32_t isMulti);
};

} // namespace game
