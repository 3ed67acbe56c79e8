// A race track's file: its closed loop of control points and the builder's settings, read and checked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/ai/ai_driver_settings.hpp"

namespace game {

struct TrackControlPoint {
    glm::vec3 position{0.0f}; // metres, world
    float width = 12.0f;      // metres, kerb to kerb
    float banking = 0.0f;     // degrees; positive raises the right-hand edge
};

// What a track file holds. Points run in driving order and the last joins the first; the start line
// (checkpoint "0") sits on the first point and the grid lies behind it.
struct TrackLayout {
    std::string name = "Track";
    std::vector<TrackControlPoint> points;
    int checkpoints = 12;
    int gridSlots = 4;
    float sampleSpacing = 3.0f;     // metres between the smoothed road points
    float waypointSpacing = 6.0f;   // metres between AI waypoints (the tracker steps 2 per frame)
    bool racingLine = false;        // waypoints on the racing line rather than down the middle of the road
    float racingLineMargin = 3.0f;  // metres the racing line keeps from either edge of the road
    float barrierHeight = 1.2f;     // metres above the road
    float barrierThickness = 0.8f;  // metres
    float barrierFriction = 0.6f;   // the walls' surface: Coulomb coefficient against the car body's
    float barrierBounciness = 0.1f; // share of a hit's closing speed the walls give back, 0 to 1
    float gridRowSpacing = 9.0f;    // metres between grid rows, two cars a row
    float gridFirstRow = 8.0f;      // metres from the start line back to the first row
    bool ground = true;             // a flat ground plane under the loop, for looks and as a safety net
    AiDriverSettings ai;            // the computer drivers' tuning on this loop
};

// Reads a track file (JSON); on a missing or broken file returns false with one line naming the file, the
// point or setting, and what it must be.
bool loadTrackLayout(const std::string& path, TrackLayout& out, std::string& error);
// The same from text already read; `file` names the source in messages.
bool parseTrackLayout(std::string_view text, const std::string& file, TrackLayout& out, std::string& error);

} // namespace game
