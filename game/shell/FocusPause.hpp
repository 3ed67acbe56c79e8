// FocusPause: a local race pauses when the game's window loses the focus, as its pause button would.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class Runtime;
}

namespace game {

// Kept across loads, so that it watches every scene. Online races cannot stop for the other players, so
// they go on; a race already paused stays as it is.
class FocusPause : public engine::Component {
public:
    void update() override;
};

// Adds it to the objects kept across loads.
FocusPause& addFocusPause(engine::Runtime& runtime);

} // namespace game
