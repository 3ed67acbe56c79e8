// The collider shapes: box, sphere, capsule and static triangle mesh.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/collider.hpp"

namespace engine {

// Sizes are in the collider object's local units and scaled by its world scale when the shape is built.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale, glm::vec3& offset) override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    glm::vec3 center{0.0f};
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale, glm::vec3& offset) override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f; // end to end, caps included
    int direction = 1;   // axis: 0 = X, 1 = Y, 2 = Z
    glm::vec3 center{0.0f};
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale, glm::vec3& offset) override;
};

// A static triangle mesh (ground, road, barriers). Fill vertices and indices (three per triangle, counter-
// clockwise or not: both faces collide) before the first physics step.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale, glm::vec3& offset) override;
    bool isStaticOnly() const override { return true; }

private:
    struct MeshData;
    std::unique_ptr<MeshData> mesh;
};

} // namespace engine
