// Light: the scene's sun, a directional light shining along its object's forward axis.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;

class Light : public Component {
public:
    glm::vec3 colour{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;

    // The direction the light travels in (from the sun towards the ground).
    glm::vec3 direction() const { return transform().forward(); }

    // The first active, enabled light of the scene (or of the objects kept across loads), or null.
    static Light* sun(const Scene& scene);
};

} // namespace engine
