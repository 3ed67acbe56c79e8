// Plane extraction (rows of the clip matrix) and the positive-corner box test.
#include "engine/render/frustum.hpp"

namespace engine {

FrustumPlanes extractFrustumPlanes(const glm::mat4& m) {
    // glm is column-major: row i of the matrix is (m[0][i], m[1][i], m[2][i], m[3][i]).
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i) {
        glm::vec3 n(raw[i]);
        float len = glm::length(n);
        if (len <= 0.0f) len = 1.0f;
        planes[i] = {n / len, raw[i].w / len};
    }
    return planes;
}

bool testPlanesAABB(const FrustumPlanes& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // The corner of the box furthest along the plane's normal: if even it is outside, all are.
        float reach = glm::dot(glm::abs(p.normal), b.extents);
        if (p.signedDistance(b.center) + reach < 0.0f) return false;
    }
    return true;
}

} // namespace engine
