// The race world's look beside the roads: buildings, trees, stands, embankments and the start gantry.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/track_builder.hpp"

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

// Scenery of one circuit under `parent`, merged into one mesh: "town" lines the road with blocks of houses,
// "hills" with trees and gives raised road an embankment down to the ground, "fast" with stands and
// trees. Nothing of it collides. Placement is a fixed function of the road, so every run looks the same.
void addCircuitScenery(engine::Scene& scene, engine::Object& parent, const std::vector<TrackSample>& road,
                       const std::string& kind, float groundY);

// The start gantry over the line and a grandstand beside the shared straight.
void addStraightScenery(engine::Scene& scene, engine::Object& parent);

} // namespace game
