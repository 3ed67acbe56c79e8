// A track's centre line: smoothed through the control points and sampled at even steps along its length.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "game/scenes/track_layout.hpp"

namespace game {

struct TrackSample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f}; // unit tangent in driving order
    float width = 12.0f;                 // metres
    float banking = 0.0f;                // degrees
    float distance = 0.0f;               // metres along the loop from the first control point
};

// Every piece of road, wall and waypoint is laid per sample, so a loop gets at most this many: a longer
// one is sampled more coarsely than asked.
inline constexpr std::size_t kMostTrackSamples = 10000;

// Samples about every `spacing` metres, at least 3; none for fewer than 3 points or a loop of no (or no
// finite) length.
std::vector<TrackSample> sampleCentreLine(const TrackLayout& layout, float spacing);

} // namespace game
