// The road ribbon: a strip of given width and banking laid along a polyline of control points.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.hpp"

namespace engine {

struct RoadPoint {
    glm::vec3 position{0.0f};
    float width = 8.0f;
    // Roll about the direction of travel in degrees; positive raises the right-hand edge, as a
    // positive rotation about the forward axis does.
    float banking = 0.0f;
};

struct RoadStyle {
    glm::vec4 colour{0.25f, 0.25f, 0.27f, 1.0f};
    bool closed = false;     // a loop: the last point joins the first
    float uvPerMetre = 0.1f; // v along the road, for anything that reads uvs
};

// Two vertices per control point (left and right edge) with normals tilted by the banking. The
// road direction at a point is the mean of its two neighbouring segments, so bends stay smooth.
Mesh makeRoadRibbon(const std::vector<RoadPoint>& points, const RoadStyle& style = {});

// The left and right edge of the road at point i (for barriers and kerbs along the same road).
void roadEdges(const std::vector<RoadPoint>& points, bool closed, std::size_t i, glm::vec3& left,
               glm::vec3& right);

} // namespace engine
