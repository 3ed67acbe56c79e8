// Lays the road strip: edges from the local direction and banking, quads between consecutive points.
#include "engine/render/road_ribbon.hpp"

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Turns a line of road points into a strip two vertices wide. The heading at a point comes from
// its neighbours, acrossAt makes a banked sideways vector of it, and both roadEdges and
// makeRoadRibbon offset the point by half its width along that vector, so their edges agree. In
// the ribbon, vertex 2i lies against the vector and 2i + 1 along it, which is what the index
// arithmetic relies on.
glm::vec3 directionAt(const std::vector<RoadPoint>& pts, bool closed, std::size_t i) {
    const std::size_t n = pts.size();
    std::size_t prev = i, next = i;
    if (closed) {
        prev = (i + n - 1) % n;
        next = (i + 1) % n;
    } else {
        if (i > 0) prev = i - 1;
        if (i + 1 < n) next = i + 1;
    }
    glm::vec3 d = pts[next].position - pts[prev].position;
    d.y = 0.0f; // the edges stay level across the road; only banking tilts them
    float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0, 0, 1);
}

glm::vec3 acrossAt(const std::vector<RoadPoint>& pts, bool closed, std::size_t i) {
    const glm::vec3 dir = directionAt(pts, closed, i);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
    // Positive banking raises the `right` side: heading +Z with right +X, 10 degrees gives about
    // (0.98, 0.17, 0).
    return glm::angleAxis(glm::radians(pts[i].banking), dir) * right;
}

} // namespace

void roadEdges(const std::vector<RoadPoint>& points, bool closed, std::size_t i, glm::vec3& left,
               glm::vec3& right) {
    const glm::vec3 across = acrossAt(points, closed, i) * (points[i].width * 0.5f);
    left = points[i].position - across;
    right = points[i].position + across;
}

Mesh makeRoadRibbon(const std::vector<RoadPoint>& points, const RoadStyle& style) {
    Mesh m;
    const std::size_t n = points.size();
    if (n < 2) return m;
    m.positions.reserve(2 * n);
    m.normals.reserve(2 * n);
    m.uvs.reserve(2 * n);
    float travelled = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) travelled += glm::length(points[i].position - points[i - 1].position);
        const glm::vec3 dir = directionAt(points, style.closed, i);
        const glm::vec3 across = acrossAt(points, style.closed, i);
        const glm::vec3 up = glm::normalize(glm::cross(dir, across));
        const glm::vec3 half = across * (points[i].width * 0.5f);
        m.positions.push_back(points[i].position - half);
        m.positions.push_back(points[i].position + half);
        m.normals.push_back(up);
        m.normals.push_back(up);
        m.uvs.push_back(glm::vec2(0.0f, travelled * style.uvPerMetre));
        m.uvs.push_back(glm::vec2(1.0f, travelled * style.uvPerMetre));
    }
    const std::size_t segments = style.closed ? n : n - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        // On a closed road the last segment wraps to the first pair: with 4 points, s = 3 joins
        // vertices 6 and 7 to 0 and 1.
        const auto a = static_cast<std::uint32_t>(2 * s), b = static_cast<std::uint32_t>(2 * ((s + 1) % n));
        // Left-a, right-a, right-b, left-b: wound so the face points up the road's normal.
        const glm::vec3 out = m.normals[a];
        const glm::vec3 c =
            glm::cross(m.positions[a + 1] - m.positions[a], m.positions[b + 1] - m.positions[a]);
        // A flat road along +Z has its across vector on +X, and X cross Z is -Y, so ordinary roads
        // take the second branch.
        if (glm::dot(c, out) >= 0.0f) {
            m.addTriangle(a, a + 1, b + 1);
            m.addTriangle(a, b + 1, b);
        } else {
            m.addTriangle(a, b + 1, a + 1);
            m.addTriangle(a, b, b + 1);
        }
    }
    // The vertices were pushed without colours, so this call fills the colour array to match them.
    m.setColour(style.colour);
    m.markChanged();
    return m;
}

} // namespace engine
