// Track-side props built from boxes: nothing here collides, the triggers beside them do.
#include "game/scenes/career_props.hpp"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game::careerprops {

namespace {

// Shapes each prop from boxes placed in the object's own frame, merged into one mesh where there
// are several. Every builder ends in attach, which adds a renderer with a new white material; the
// parts' colours travel with the mesh instead. As no two props share a material, changing one
// leaves the others alone. The renderer is returned so the caller can switch it, as the road
// arrows need.
const glm::vec4 kWhite{1.0f};
const glm::vec4 kYellow{1.0f, 0.78f, 0.12f, 1.0f};
const glm::vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};

// The part is turned about its own centre first and moved afterwards; the other order would swing
// it round the prop's origin.
glm::mat4 at(const glm::vec3& p, float yawDegrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

engine::MeshRenderer& attach(engine::Object& o, engine::Mesh mesh, const glm::vec3& emission = glm::vec3(0.0f)) {
    auto material = std::make_shared<engine::Material>(kWhite);
    material->emission = emission;
    auto& r = o.addComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(std::move(mesh)),
                                                   std::move(material));
    r.castShadows = false;
    return r;
}

} // namespace

engine::MeshRenderer& gate(engine::Object& o, float width) {
    // The parts point at these local meshes, so they must stay alive until the merge is done.
    const engine::Mesh post = engine::makeBox({0.4f, 5.0f, 0.4f});
    const engine::Mesh bar = engine::makeBox({width + 1.2f, 0.6f, 0.3f});
    // For a width of 10 the posts stand at 5.4 and end at 5.6, exactly where the 11.2 m bar ends.
    // They run from 1 m below the road to 4 m above it, into the bar's underside at 3.9.
    const float x = 0.5f * width + 0.4f;
    const glm::vec4 red{0.85f, 0.15f, 0.12f, 1.0f};
    return attach(o, engine::mergeMeshes({{&post, at({-x, 1.5f, 0.0f}), kWhite},
                                          {&post, at({x, 1.5f, 0.0f}), kWhite},
                                          {&bar, at({0.0f, 4.2f, 0.0f}), red}}));
}

engine::MeshRenderer& arrow(engine::Object& o) {
    const engine::Mesh stroke = engine::makeBox({0.6f, 0.04f, 3.2f});
    return attach(o, engine::mergeMeshes({{&stroke, at({-0.95f, 0.0f, -0.9f}, -35.0f), kYellow},
                                          {&stroke, at({0.95f, 0.0f, -0.9f}, 35.0f), kYellow}}));
}

// Centred on the origin, so the caller raises it by half its height. It glows at three tenths of
// its own colour.
engine::MeshRenderer& pillar(engine::Object& o, const glm::vec4& colour) {
    return attach(o, engine::makeBox({1.0f, 6.0f, 1.0f}, colour), glm::vec3(colour) * 0.3f);
}

engine::MeshRenderer& flag(engine::Object& o) {
    const engine::Mesh pole = engine::makeBox({0.15f, 5.0f, 0.15f});
    const engine::Mesh square = engine::makeBox({0.6f, 0.6f, 0.05f});
    std::vector<engine::MeshPart> parts = {{&pole, at({0.0f, 2.5f, 0.0f}), kWhite}};
    // The first column starts at 0.08, just clear of the pole's side at 0.075, and the top row
    // ends at 4.9, under the pole's top at 5. The parity of row plus column makes the chequer.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            parts.push_back({&square, at({0.38f + 0.6f * col, 4.6f - 0.6f * row, 0.0f}),
                             (row + col) % 2 == 0 ? kWhite : kDark});
    return attach(o, engine::mergeMeshes(parts));
}

engine::MeshRenderer& lamp(engine::Object& o) {
    return attach(o, engine::makeBox({0.9f, 0.9f, 0.9f}, {0.2f, 1.0f, 0.3f, 1.0f}), {0.1f, 0.9f, 0.2f});
}

engine::MeshRenderer& finishLine(engine::Object& o, float width) {
    const engine::Mesh square = engine::makeBox({1.0f, 0.03f, 1.0f});
    const engine::Mesh post = engine::makeBox({0.6f, 6.0f, 0.6f});
    const engine::Mesh beam = engine::makeBox({width + 2.0f, 1.0f, 0.6f});
    std::vector<engine::MeshPart> parts;
    // One square per whole metre, laid from the left edge: a width of 10 puts centres at -4.5 to
    // 4.5. The two rows meet at z = 0, on the finish distance itself.
    const int squares = static_cast<int>(width);
    for (int i = 0; i < squares; ++i)
        for (int row = 0; row < 2; ++row)
            parts.push_back({&square, at({-0.5f * width + 0.5f + i, 0.02f, row - 0.5f}),
                             (i + row) % 2 == 0 ? kWhite : kDark});
    // The posts' inner faces are 0.3 m outside the road, and the beam reaches 0.1 m past their
    // outer faces.
    const float x = 0.5f * width + 0.6f;
    parts.push_back({&post, at({-x, 3.0f, 0.0f}), kDark});
    parts.push_back({&post, at({x, 3.0f, 0.0f}), kDark});
    parts.push_back({&beam, at({0.0f, 6.0f, 0.0f}), kDark});
    return attach(o, engine::mergeMeshes(parts));
}

engine::MeshRenderer& sign(engine::Object& o) {
    const engine::Mesh board = engine::makeBox({2.4f, 1.6f, 0.2f});
    const engine::Mesh leg = engine::makeBox({0.2f, 2.0f, 0.2f});
    return attach(o, engine::mergeMeshes({{&board, at({0.0f, 2.6f, 0.0f}), {0.55f, 0.55f, 0.58f, 1.0f}},
                                          {&leg, at({0.0f, 1.0f, 0.0f}), kWhite}}));
}

engine::MeshRenderer& goalCube(engine::Object& o) {
    return attach(o, engine::makeBox({2.0f, 2.0f, 2.0f}, kYellow), glm::vec3(0.6f, 0.45f, 0.05f));
}

// Makes a new material on each call, so every sign holds its own.
std::shared_ptr<engine::Material> passedSign() {
    auto m = std::make_shared<engine::Material>(glm::vec4(0.3f, 1.6f, 0.35f, 1.0f));
    m->emission = glm::vec3(0.05f, 0.5f, 0.1f);
    return m;
}

} // namespace game::careerprops
