// Bullet shapes for the box, sphere, capsule and triangle-mesh colliders.
#include "engine/physics/colliders.hpp"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/physics_state.hpp"

namespace engine {

namespace {

constexpr float kMinSize = 1e-3f;
constexpr float kDefaultMargin = 0.04f;

float maxOf(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

} // namespace

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale, glm::vec3& offset) {
    glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinSize));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    shape->setMargin(std::min(kDefaultMargin, 0.25f * smallest));
    offset = center * scale;
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale, glm::vec3& offset) {
    offset = center * scale;
    return std::make_unique<btSphereShape>(std::max(kMinSize, std::abs(radius) * maxOf(scale)));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale, glm::vec3& offset) {
    offset = center * scale;
    const int axis = std::clamp(direction, 0, 2);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    const float r = std::max(kMinSize, std::abs(radius) * across);
    const float cylinder = std::max(0.0f, std::abs(height) * scale[axis] - 2.0f * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

// Scaled copies of the triangles, kept alive as long as Bullet's shape points at them.
struct MeshCollider::MeshData {
    std::vector<float> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads the triangles: it goes first.
    physicsState().object.reset();
    physicsState().shape.reset();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale, glm::vec3& offset) {
    offset = glm::vec3(0.0f);
    auto data = std::make_unique<MeshData>();
    data->vertices.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        glm::vec3 s = v * scale;
        data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
    }
    // Triangles pointing past the vertex list would read outside it: they are dropped.
    const std::size_t count = vertices.size();
    data->indices.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
        data->indices.insert(data->indices.end(),
                             {static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]),
                              static_cast<int>(indices[i + 2])});
    }
    if (data->indices.empty()) return nullptr;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(count);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array.addIndexedMesh(part, PHY_INTEGER);
    // The old shape (a rebuild) still points at the old triangles: drop it before them.
    physicsState().shape.reset();
    mesh = std::move(data);
    return std::make_unique<btBvhTriangleMeshShape>(&mesh->array, true, true);
}

} // namespace engine
