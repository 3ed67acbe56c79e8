// The race HUD's minimap: the circuit's outline in dots, a dot for every car, the player's marked.
#pragma once

#include <vector>

#include "game/scenes/track_builder.hpp"

namespace engine {
class Object;
}

namespace game {

class raceMonitor;

// A square "Minimap" at the top right of `canvas`, under the camera buttons; the cars join it once the
// monitor has placed them. Nothing on it takes a tap.
engine::Object& addMinimap(engine::Object& canvas, const std::vector<TrackSample>& road,
                           raceMonitor& monitor);

} // namespace game
