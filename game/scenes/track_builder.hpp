// Track builder: a closed loop of control points turned into road, barriers, checkpoints, waypoints and grid.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Scene;
class Object;
} // namespace engine

namespace game {

class Circuit;

struct TrackControlPoint {
    glm::vec3 position{0.0f};
    float width = 12.0f;  // metres, kerb to kerb
    float banking = 0.0f; // degrees; positive raises the right-hand edge
};

// What a track file holds. Points run in driving order and the last joins the first; the start line
// (checkpoint "0") sits on the first point and the grid lies behind it.
struct TrackLayout {
    std::string name = "Track";
    std::vector<TrackControlPoint> points;
    int checkpoints = 12;
    int gridSlots = 4;
    float sampleSpacing = 3.0f;   // metres between the smoothed road points
    float waypointSpacing = 6.0f; // metres between AI waypoints (the tracker steps 2 per frame)
    float barrierHeight = 1.2f;
    float barrierThickness = 0.8f;
    float gridRowSpacing = 9.0f; // metres between grid rows, two cars a row
    float gridFirstRow = 8.0f;   // metres from the start line back to the first row
    bool ground = true;          // a flat ground plane under the loop, for looks and as a safety net
};

// Reads a track file (JSON); on a missing or broken file returns false with the reason.
bool loadTrackLayout(const std::string& path, TrackLayout& out, std::string& error);

// The road's centre line, smoothed through the control points, sampled about every `spacing` metres.
struct TrackSample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f}; // unit tangent in driving order
    float width = 12.0f;
    float banking = 0.0f;
    float distance = 0.0f; // along the loop from the first control point
};
std::vector<TrackSample> sampleCentreLine(const TrackLayout& layout, float spacing);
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
};

// Builds the whole track under one root named after the layout. The checkpoint triggers are named and
// tagged here already; numberCheckPoints on their container gives the same names again at start.
BuiltTrack buildTrack(engine::Scene& scene, const TrackLayout& layout, engine::Object* parent = nullptr);

} // namespace game
