// Axis-aligned boxes, planes and rays: the geometry the camera tests and the renderers report.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box by centre and half-size, like a renderer's world bounds.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    bool contains(const glm::vec3& p) const {
        glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& o) const {
        glm::vec3 d = glm::abs(o.center - center);
        glm::vec3 r = extents + o.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
    void encapsulate(const glm::vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void encapsulate(const Bounds& b) {
        *this = fromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }

    // The box around this box after an affine transform (the box of its eight transformed corners).
    Bounds transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::mat3 a(m);
        glm::vec3 e = glm::abs(a[0]) * extents.x + glm::abs(a[1]) * extents.y + glm::abs(a[2]) * extents.z;
        return {c, e};
    }
};

// A plane n·p + distance = 0; points with n·p + distance >= 0 are on its inner side.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    float signedDistance(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    glm::vec3 point(float t) const { return origin + direction * t; }
};

} // namespace engine
