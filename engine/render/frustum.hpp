// The six planes of a view volume taken from a view-projection matrix, and the box test against them.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/bounds.hpp"

namespace engine {

// Left, right, bottom, top, near, far; normals point into the volume.
using FrustumPlanes = std::array<Plane, 6>;

// Works for any GL-style clip space (-w..w on every axis): perspective or orthographic.
FrustumPlanes extractFrustumPlanes(const glm::mat4& viewProjection);

// True unless the box lies wholly outside one of the planes (a box near a corner may pass: that is
// the usual, cheap, conservative answer).
bool testPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);

} // namespace engine
