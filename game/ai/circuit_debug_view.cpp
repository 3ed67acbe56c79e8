// The waypoint loop's debug view: one merged mesh of thin boxes between consecutive waypoints.
#include "game/ai/circuit_debug_view.hpp"

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ai/Circuit.hpp"

namespace game {

namespace {
constexpr float kLift = 0.3f; // above the road surface the waypoints sit on
}

engine::Object* addCircuitDebugView(Circuit& circuit, float thickness, const glm::vec4& colour) {
    const auto& wps = circuit.waypoints;
    if (wps.size() < 2) return nullptr;
    engine::Object& owner = circuit.object();
    // Bars are laid in the circuit object's frame, so the view moves with it.
    const glm::mat4 toLocal = glm::inverse(owner.transform.localToWorld());
    const engine::Mesh unit = engine::makeBox(glm::vec3(1.0f));
    std::vector<engine::MeshPart> parts;
    parts.reserve(wps.size());
    for (std::size_t i = 0; i < wps.size(); ++i) {
        const glm::vec3 a = glm::vec3(toLocal * glm::vec4(wps[i]->transform.position(), 1.0f));
        const glm::vec3 b =
            glm::vec3(toLocal * glm::vec4(wps[(i + 1) % wps.size()]->transform.position(), 1.0f));
        const float len = glm::length(b - a);
        if (len < 1e-4f) continue;
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f + glm::vec3(0.0f, kLift, 0.0f)) *
                            glm::mat4_cast(engine::Transform::lookRotation(b - a)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(thickness, thickness, len));
        parts.push_back({&unit, m, glm::vec4(1.0f)});
    }
    engine::Object& view = owner.scene().createObject("CircuitDebug", &owner);
    auto material = std::make_shared<engine::Material>(colour);
    auto& rend = view.addComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::mergeMeshes(parts)), material);
    rend.castShadows = false;
    return &view;
}

} // namespace game
