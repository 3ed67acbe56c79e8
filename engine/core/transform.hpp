// Position, rotation and scale of an object relative to its parent, and the world-space views of them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

// The world is Y-up with +Z forward and +X right; positive rotation about Y turns forward towards right.
// The world position and rotation are remembered until this transform or a parent changes: a wheel's
// pose is read several times a physics step, three parents deep.
class Transform {
public:
    Transform() = default;
    explicit Transform(Object& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition() const { return localPos; }
    const glm::quat& localRotation() const { return localRot; }
    const glm::vec3& localScale() const { return localScl; }
    void setLocalPosition(const glm::vec3& p) {
        localPos = p;
        changed();
    }
    void setLocalRotation(const glm::quat& r) {
        localRot = r;
        inverseRotStale = true;
        changed();
    }
    void setLocalScale(const glm::vec3& s) {
        localScl = s;
        unitScale = s == glm::vec3(1.0f);
        changed();
    }

    Transform* parent() const { return parentTransform; }

    glm::vec3 position() const {
        if (stale) refresh();
        return worldPosition;
    }
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const {
        if (stale) refresh();
        return worldRotation;
    }
    void setRotation(const glm::quat& world);
    void setPositionAndRotation(const glm::vec3& world, const glm::quat& rot);

    // Euler angles in degrees, applied Z, then X, then Y; each in [0, 360).
    glm::vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }
    glm::vec3 localEulerAngles() const { return toEuler(localRot); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    glm::vec3 lossyScale() const {
        if (stale) refresh();
        return worldScale;
    }
    const glm::mat4& localToWorld() const;

    void rotate(const glm::vec3& axis, float degrees); // about a world axis through the pivot
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);
    static glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

private:
    friend class Object;
    friend class Scene;
    void setParent(Transform* p) {
        parentTransform = p;
        changed();
    }
    // This and every transform below it must make their world pose again. A stale transform's children
    // are stale too (pose and matrix each), so the walk stops at the first one already marked.
    void changed() {
        if (!stale || !matrixStale) markStale();
    }
    void markStale();
    void refresh() const;
    // This transform's own step from its parent's space to local space.
    glm::vec3 undoLocal(const glm::vec3& p) const;

    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    Object* owner = nullptr; // whose children are the transforms below this one
    Transform* parentTransform = nullptr;
    bool unitScale = true;
    mutable glm::quat inverseLocalRot{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool inverseRotStale = false;
    mutable glm::vec3 worldPosition{0.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale{1.0f};
    mutable glm::mat4 worldMatrix{1.0f};
    mutable bool stale = true;
    mutable bool matrixStale = true;
};

} // namespace engine
