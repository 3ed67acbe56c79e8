// A career level's route: the road of its track measured from a start point, in the direction the start
// point faces.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/career_ground_file.hpp"
#include "game/scenes/track_builder.hpp"

namespace game {

struct CareerRoute {
    std::vector<TrackSample> road; // the track's centre line, as the track builder samples it
    float length = 0.0f;           // of the loop, metres
    float start = 0.0f;            // the start point's distance along the loop
    float direction = 1.0f;        // +1 with the loop's own order, -1 against it

    // The centre line `d` metres along the route, its forward pointing the way the route is driven.
    TrackSample at(float d) const;
};

// The route of a track from a start point; false with the reason when the start point is not on the road.
bool routeFrom(const TrackLayout& track, const CareerStartPoint& start, CareerRoute& out, std::string& error);

} // namespace game
