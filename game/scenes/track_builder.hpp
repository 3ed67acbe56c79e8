// Track builder: a closed loop of control points turned into road, barriers, checkpoints, waypoints and grid.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/scenes/track_layout.hpp"
#include "game/scenes/track_sampling.hpp"

namespace engine {
class Scene;
class Object;
} // namespace engine

namespace game {

class Circuit;

// The centre line at a distance along a loop of that length (wrapped), between the two samples around it.
TrackSample sampleAt(const std::vector<TrackSample>& samples, float length, float distance);

struct BuiltTrack {
    bool ok = false;
    std::string error;
    engine::Object* root = nullptr;
    engine::Object* road = nullptr;                // ribbon mesh and its collider
    engine::Object* barriers = nullptr;            // both walls, one mesh and one collider
    engine::Object* checkpointContainer = nullptr; // carries numberCheckPoints
    std::vector<engine::Object*> checkpoints;      // "0", "1", ... tagged "checkpoint", in order
    engine::Object* circuitObject = nullptr;       // tagged "circuit"
    Circuit* circuit = nullptr;
    std::vector<engine::Object*> gridSlots; // start positions, facing the driving direction
    float length = 0.0f;                    // of the centre line, metres
    std::vector<TrackSample> samples;       // the centre line the track was built along, evenly spaced
};

// The points the computer drivers' waypoints are placed on, down the middle of the road, before the
// racing line moves them sideways; none for a loop that cannot be built.
std::vector<TrackSample> waypointSamples(const TrackLayout& layout);

// Builds the whole track under one root named after the layout. The checkpoint triggers are named and
// tagged here already; numberCheckPoints on their container gives the same names again at start. Without
// `look` (nothing is drawn) the barriers are built without their striped mesh, the same walls otherwise.
BuiltTrack buildTrack(engine::Scene& scene, const TrackLayout& layout, engine::Object* parent = nullptr,
                      bool look = true);

} // namespace game
