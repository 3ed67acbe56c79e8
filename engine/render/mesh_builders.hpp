// Procedural meshes for a low-poly world: box, wedge, cylinder, capsule, plane, and merges of them.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.hpp"

namespace engine {

// The axis a round shape is built along; apart from the input's virtual axes, which share the namespace.
enum class MeshAxis { X, Y, Z };

// A box of this size centred on the origin, flat-shaded (four vertices per face).
Mesh makeBox(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.0f));

// A ramp inside the box of this size: full height at the back (-Z), falling towards the front (+Z) to
// frontHeight × height (0: a sharp edge). Cabins, windscreens and kerb ramps.
Mesh makeWedge(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.0f), float frontHeight = 0.0f);

// A cylinder centred on the origin along an axis (X for wheels): smooth sides, flat caps.
Mesh makeCylinder(float radius, float length, int segments = 16, const glm::vec4& colour = glm::vec4(1.0f),
                  MeshAxis axis = MeshAxis::Y);

// A capsule centred on the origin along an axis; height is the whole length, caps included.
Mesh makeCapsule(float radius, float height, int segments = 12, int rings = 4,
                 const glm::vec4& colour = glm::vec4(1.0f), MeshAxis axis = MeshAxis::Y);

// A flat rectangle in the XZ plane facing +Y, centred on the origin, split into cells per side.
Mesh makePlane(float sizeX, float sizeZ, const glm::vec4& colour = glm::vec4(1.0f), int cells = 1);

// One piece of a merge: a mesh placed by a transform, its colours multiplied by a tint.
struct MeshPart {
    const Mesh* mesh = nullptr;
    glm::mat4 transform{1.0f};
    glm::vec4 tint{1.0f};
};

// All parts in one mesh (one upload, one draw call).
Mesh mergeMeshes(const std::vector<MeshPart>& parts);

} // namespace engine
