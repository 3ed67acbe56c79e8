// Plane geometry of the town's ground (x, z): streets, footprints, stations along a street, placement.
#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.hpp"

namespace game::town {

struct Street {
    std::vector<glm::vec3> points; // a closed street repeats its first point at the end
    float width = 10.0f;
    bool closed = false;
};

inline glm::vec2 flat(const glm::vec3& p) {
    return {p.x, p.z};
}

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
float distanceToStreet(glm::vec2 p, const Street& s);
// How far a point is from the nearest carriageway edge of any street but `except` (negative: on it).
float clearance(glm::vec2 p, const std::vector<Street>& streets, int except = -1);

// A rectangle on the ground, turned by yaw: the footprint of a building, the ramp or a park tree.
struct Footprint {
    glm::vec2 centre{0.0f};
    glm::vec2 half{1.0f};
    float yaw = 0.0f; // degrees

    glm::vec2 axisX() const;
    glm::vec2 axisZ() const;
    // Points round the edge and the middle: enough to keep a block off the streets.
    template <class F> void forEachSample(F&& f) const {
        const glm::vec2 ax = axisX() * half.x, az = axisZ() * half.y;
        for (int i = -2; i <= 2; ++i)
            for (int k = -2; k <= 2; ++k)
                if (std::abs(i) == 2 || std::abs(k) == 2 || (i == 0 && k == 0))
                    f(centre + ax * (i * 0.5f) + az * (k * 0.5f));
    }
};

bool overlaps(const Footprint& a, const Footprint& b, float margin);
float minClearance(const Footprint& f, const std::vector<Street>& streets);

// Position and direction at a distance along a street.
struct Station {
    glm::vec3 position;
    glm::vec3 direction; // unit, horizontal
    glm::vec3 side;      // unit, to the right of the direction
};

float streetLength(const Street& s);
Station stationAt(const Street& s, float distance);
float yawOf(const glm::vec3& dir);
glm::mat4 place(const glm::vec3& position, float yawDegrees, const glm::vec3& scale = glm::vec3(1.0f));

// A low-poly cone along +Y with its base on the origin: tree crowns.
engine::Mesh makeCone(float radius, float height, int segments);

} // namespace game::town
