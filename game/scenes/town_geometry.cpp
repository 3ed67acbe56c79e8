// The town's ground geometry: distances to streets, footprint overlap, stations, cones.
#include "game/scenes/town_geometry.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/mathf.hpp"

namespace game::town {

// Answers the questions the town builder asks about the ground: how far a point is from the
// streets, whether two turned rectangles touch, and where a given distance along a street lies.
// Streets are polylines, measured flat in x and z for clearance but in full 3D for length and
// stations. Yaw is in degrees with 0 facing +Z and 90 facing +X, and the footprint axes, yawOf and
// place must all keep to that for collisions to match what is drawn.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? engine::mathf::clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float distanceToStreet(glm::vec2 p, const Street& s) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i)
        best = std::min(best, distanceToSegment(p, flat(s.points[i]), flat(s.points[i + 1])));
    return best;
}

// Half the width turns a centreline distance into an edge distance: 3 from the centre of a street
// 10 wide gives -2. The default exception of -1 matches no index, and with no street left to
// measure the result stays at 1e9.
float clearance(glm::vec2 p, const std::vector<Street>& streets, int except) {
    float best = 1e9f;
    for (std::size_t i = 0; i < streets.size(); ++i)
        if (static_cast<int>(i) != except)
            best = std::min(best, distanceToStreet(p, streets[i]) - streets[i].width * 0.5f);
    return best;
}

glm::vec2 Footprint::axisX() const {
    float r = yaw * engine::mathf::Deg2Rad;
    return {std::cos(r), -std::sin(r)};
}

glm::vec2 Footprint::axisZ() const {
    float r = yaw * engine::mathf::Deg2Rad;
    return {std::sin(r), std::cos(r)};
}

// The rectangles are apart as soon as one axis shows a gap wider than the margin. With half sizes
// 5 and 3 along an axis and a margin of 1, centres 8.5 apart still count as overlapping because
// 8.5 is not more than 9.
bool overlaps(const Footprint& a, const Footprint& b, float margin) {
    // Separating axes of two rectangles: the two axes of each.
    const glm::vec2 axes[4] = {a.axisX(), a.axisZ(), b.axisX(), b.axisZ()};
    const glm::vec2 d = b.centre - a.centre;
    for (const glm::vec2& n : axes) {
        float ra =
            a.half.x * std::fabs(glm::dot(a.axisX(), n)) + a.half.y * std::fabs(glm::dot(a.axisZ(), n));
        float rb =
            b.half.x * std::fabs(glm::dot(b.axisX(), n)) + b.half.y * std::fabs(glm::dot(b.axisZ(), n));
        if (std::fabs(glm::dot(d, n)) > ra + rb + margin) return false;
    }
    return true;
}

// A footprint's clearance is the smallest among its sample points, so one corner on a street is
// enough to make it negative.
float minClearance(const Footprint& f, const std::vector<Street>& streets) {
    float best = 1e9f;
    f.forEachSample([&](glm::vec2 p) { best = std::min(best, clearance(p, streets)); });
    return best;
}

float streetLength(const Street& s) {
    float len = 0.0f;
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i) len += glm::distance(s.points[i], s.points[i + 1]);
    return len;
}

// Walks the segments, taking each length off the distance. On segments of 10 and 20, a distance of
// 15 leaves 5 in the second, so t is 0.25. The street must have at least one point.
Station stationAt(const Street& s, float distance) {
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
        const glm::vec3 a = s.points[i], b = s.points[i + 1];
        const float len = glm::distance(a, b);
        // The last segment takes whatever is left, and the clamp below then holds any overshoot at
        // the street's end.
        if (distance <= len || i + 2 == s.points.size()) {
            glm::vec3 dir = len > 0.0f ? (b - a) / len : glm::vec3(0, 0, 1);
            // Dropping y keeps the direction horizontal on a slope, so it must be normalized
            // again; a vertical or zero-length segment falls back to +Z.
            dir.y = 0.0f;
            dir = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
            const float t = len > 0.0f ? engine::mathf::clamp01(distance / len) : 0.0f;
            return {a + (b - a) * t, dir, glm::vec3(dir.z, 0.0f, -dir.x)};
        }
        distance -= len;
    }
    return {s.points.front(), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)};
}

float yawOf(const glm::vec3& dir) {
    return std::atan2(dir.x, dir.z) * engine::mathf::Rad2Deg;
}

glm::mat4 place(const glm::vec3& position, float yawDegrees, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, yawDegrees * engine::mathf::Deg2Rad, glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

engine::Mesh makeCone(float radius, float height, int segments) {
    engine::Mesh m;
    const glm::vec4 white(1.0f);
    // Tilts the side normals upward: a radius of 1.7 and a height of 3.8 give about 0.45 up for
    // each 1 outward.
    const float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * 3.14159265f * i / segments, a1 = 2.0f * 3.14159265f * (i + 1) / segments;
        const float am = (a0 + a1) * 0.5f;
        const glm::vec3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const glm::vec3 p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        // Flat faces: each facet its own normal, the crisp look of the rest of the town.
        const glm::vec3 n = glm::normalize(glm::vec3(std::sin(am), slope, std::cos(am)));
        const auto a = m.addVertex(p0, n, white), b = m.addVertex(glm::vec3(0, height, 0), n, white),
                   c = m.addVertex(p1, n, white);
        // Both triangles run counter-clockwise seen from outside, the base one from below.
        // Swapping two corners would turn the face inward.
        m.addTriangle(a, c, b);
        const glm::vec3 down(0, -1, 0);
        const auto d = m.addVertex(glm::vec3(0), down, white), e = m.addVertex(p1, down, white),
                   f = m.addVertex(p0, down, white);
        m.addTriangle(d, e, f);
    }
    m.markChanged();
    return m;
}

} // namespace game::town
