// The look of the career's track-side objects: checkpoint gates, road arrows, pillars, flags, lamps, the
// progress sign and the goal marker, each one mesh in a shared material.
#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace engine {
class Material;
class MeshRenderer;
class Object;
} // namespace engine

namespace game::careerprops {

// Meshes are in the object's frame: x across the road, y up, z along the route; `width` is the road's.
engine::MeshRenderer& gate(engine::Object& o, float width);        // two posts and a bar over the road
engine::MeshRenderer& arrow(engine::Object& o);                    // a chevron painted on the road
engine::MeshRenderer& pillar(engine::Object& o, const glm::vec4& colour);
engine::MeshRenderer& flag(engine::Object& o);                     // a chequered flag on a pole
engine::MeshRenderer& lamp(engine::Object& o);                     // a green lamp
engine::MeshRenderer& finishLine(engine::Object& o, float width); // the line and an arch over it
engine::MeshRenderer& sign(engine::Object& o);                     // a board on a leg
engine::MeshRenderer& goalCube(engine::Object& o);

// The progress sign's look once passed.
std::shared_ptr<engine::Material> passedSign();

} // namespace game::careerprops
