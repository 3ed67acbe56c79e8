// Measuring a route: the start point projected onto the centre line, and points along it either way.
#include "game/scenes/career_route.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.hpp"

namespace game {

// Keeps a route as the sampled centre line with a start distance and a sign. routeFrom finds the
// sample nearest the start point, checks that the point is on the road and takes the sign from its
// heading; at() then turns route metres into loop metres. With a start of 100 and a direction of
// -1, at(30) samples the loop at 70, reverses the forward and reports 30.
TrackSample CareerRoute::at(float d) const {
    TrackSample s = sampleAt(road, length, start + direction * d);
    s.forward *= direction;
    s.distance = d;
    return s;
}

bool routeFrom(const TrackLayout& track, const CareerStartPoint& start, CareerRoute& out, std::string& error) {
    CareerRoute r;
    r.road = sampleCentreLine(track, std::max(track.sampleSpacing, 0.5f));
    if (r.road.size() < 3) {
        error = track.name + ": the road is too short for a route";
        return false;
    }
    // Samples are evenly spaced and the last gap leads back to the first, so 200 samples 0.5 m
    // apart make 100 m.
    r.length = r.road[1].distance * static_cast<float>(r.road.size());
    std::size_t nearest = 0;
    float best = 1e30f;
    for (std::size_t i = 0; i < r.road.size(); ++i) {
        const float d = glm::distance(r.road[i].position, start.position);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const TrackSample& s = r.road[nearest];
    const glm::vec3 offset = start.position - s.position;
    // The sideways distance is what remains in the ground plane after removing the part along the
    // road.
    const float across = glm::length(glm::vec2(offset.x, offset.z) -
                                     glm::dot(glm::vec2(offset.x, offset.z), glm::vec2(s.forward.x, s.forward.z)) *
                                         glm::vec2(s.forward.x, s.forward.z));
    if (across > 0.5f * s.width || std::fabs(offset.y) > 3.0f) {
        error = track.name + ": the start point at (" + std::to_string(start.position.x) + ", " +
                std::to_string(start.position.y) + ", " + std::to_string(start.position.z) +
                ") is not on the road";
        return false;
    }
    const glm::vec3 heading = engine::Transform::fromEuler({0.0f, start.heading, 0.0f}) * glm::vec3(0, 0, 1);
    r.direction = glm::dot(heading, s.forward) >= 0.0f ? 1.0f : -1.0f;
    // Adds the part of the offset along the road, so the start is not rounded to a sample.
    r.start = s.distance + glm::dot(offset, s.forward);
    out = std::move(r);
    return true;
}

} // namespace game
