// neverSleep and MultipleDisplay: the device options the boot sets.
#pragma once

#include "engine/core/component.hpp"

namespace game {

// Holds off the screen saver and display sleep while the game runs.
class neverSleep : public engine::Component {
public:
    void awake() override;
};

// Logs the displays connected. A phone would switch its further displays on; a desktop's are on already.
class MultipleDisplay : public engine::Component {
public:
    void awake() override;
};

} // namespace game
