// The quick race's world file (content/tracks/race_world.json): its three circuit files and the shared grid,
// ground and brake zones, read and checked without building anything.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/scenes/track_layout.hpp"

namespace game {

inline constexpr int kCircuitCount = 3;

struct RaceWorldFile {
    bool ok = false;
    std::string error; // one line naming the file, the circuit or setting, and what it must be
    std::array<std::string, kCircuitCount> titles;
    std::array<std::string, kCircuitCount> scenery; // "town", "hills", "fast", or none
    std::array<TrackLayout, kCircuitCount> layouts;
    float firstRow = 8.0f;       // metres from the line back to the grid's first row
    float rowSpacing = 9.0f;     // metres between rows
    float column = 3.2f;         // metres from the centre line to each column
    float gridHeight = 1.0f;     // metres: the height a car is put down from
    float groundY = -0.3f;       // metres: the top of the ground under all three circuits
    float checkpointLift = 3.2f; // metres a checkpoint's origin stands above the road
    float brakeBefore = 30.0f;   // metres before the sharpest bend the brake zone ends
    float brakeLength = 24.0f;   // metres
    float brakeHeight = 4.0f;    // metres
};

// Circuit files are read from the world file's own folder.
RaceWorldFile loadRaceWorldFile(const std::string& path);
// The same from text already read; `file` names the source in messages and its folder holds the circuits.
RaceWorldFile parseRaceWorldFile(std::string_view text, const std::string& file);
std::string defaultRaceWorldPath();

// Grid slot j of a grid: behind the line in two staggered columns, facing down the straight.
glm::vec3 gridSlotPosition(const RaceWorldFile& world, int slot);

} // namespace game
