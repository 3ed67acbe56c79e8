// World-space views of a transform: made by walking up the parents, and remembered until one changes.
#include "engine/core/transform.hpp"

#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"

namespace engine {

void Transform::markStale() {
    stale = true;
    matrixStale = true;
    if (!owner) return;
    for (Object* child : owner->children()) child->transform.changed();
}

// The same sums, in the same order, as walking up the parents on every call: only remembered.
void Transform::refresh() const {
    if (!parentTransform) {
        worldPosition = localPos;
        worldRotation = localRot;
        worldScale = localScl;
    } else {
        worldPosition = parentTransform->transformPoint(localPos);
        worldRotation = parentTransform->rotation() * localRot;
        worldScale = parentTransform->lossyScale() * localScl;
    }
    stale = false;
}

void Transform::setPosition(const glm::vec3& world) {
    setLocalPosition(parentTransform ? parentTransform->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const glm::quat& world) {
    setLocalRotation(parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * world)
                                     : glm::normalize(world));
}

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
    setPosition(world);
    setRotation(rot);
}

// Each level's sums in turn, up to the root: a loop instead of a call per parent.
glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    for (const Transform* t = this; t; t = t->parentTransform) p = t->localRot * (t->localScl * p) + t->localPos;
    return p;
}

// From the root down, each level undone in turn; the chain is gathered first (a deeper one than the room
// kept for it goes on by recursion above that).
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    constexpr int kRoom = 16;
    const Transform* chain[kRoom];
    int depth = 0;
    const Transform* t = this;
    for (; t && depth < kRoom; t = t->parentTransform) chain[depth++] = t;
    glm::vec3 p = t ? t->inverseTransformPoint(world) : world;
    while (depth > 0) p = chain[--depth]->undoLocal(p);
    return p;
}

glm::vec3 Transform::undoLocal(const glm::vec3& p) const {
    if (inverseRotStale) {
        inverseLocalRot = glm::inverse(localRot);
        inverseRotStale = false;
    }
    glm::vec3 unrotated = inverseLocalRot * (p - localPos);
    if (unitScale) return unrotated; // what dividing by one gives
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScl.x), safeDiv(unrotated.y, localScl.y),
            safeDiv(unrotated.z, localScl.z)};
}

const glm::mat4& Transform::localToWorld() const {
    if (!matrixStale) return worldMatrix;
    glm::mat4 m = glm::mat4_cast(localRot);
    m[0] *= localScl.x;
    m[1] *= localScl.y;
    m[2] *= localScl.z;
    m[3] = glm::vec4(localPos, 1.0f);
    worldMatrix = parentTransform ? parentTransform->localToWorld() * m : m;
    matrixStale = false;
    return worldMatrix;
}

void Transform::rotate(const glm::vec3& axis, float degrees) {
    setRotation(glm::angleAxis(degrees * mathf::Deg2Rad, glm::normalize(axis)) * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

glm::quat Transform::fromEuler(const glm::vec3& d) {
    glm::quat qy = glm::angleAxis(d.y * mathf::Deg2Rad, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(d.x * mathf::Deg2Rad, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(d.z * mathf::Deg2Rad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]. Row 1, column 2 holds -sin(x).
    float sx = -m[2][1];
    sx = mathf::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else { // gimbal lock: fold Z into Y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float deg = rad * mathf::Rad2Deg;
        deg = mathf::repeat(deg, 360.0f);
        return deg >= 360.0f ? 0.0f : deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat Transform::lookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    glm::vec3 f = glm::normalize(forwardIn);
    glm::vec3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-12f)
        r = glm::cross(glm::vec3(0, 0, 1) == f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: the local X, Y and Z axes in world space
    return glm::normalize(glm::quat_cast(m));
}

} // namespace engine
