// RenderSettings: a scene's ambient light, fog, sky gradient and shadow range
// (scene.system<RenderSettings>()).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/scene.hpp"

namespace engine {

class RenderSettings : public SceneSystem {
public:
    // Ambient light from above and from below; normals between them blend (cheap sky light).
    glm::vec3 ambientSky{0.50f, 0.55f, 0.65f};
    glm::vec3 ambientGround{0.30f, 0.28f, 0.25f};

    bool fog = true;
    glm::vec3 fogColour{0.72f, 0.80f, 0.88f};
    float fogDensity = 0.006f; // exponential-squared, per metre

    glm::vec3 skyTop{0.30f, 0.50f, 0.80f};
    glm::vec3 skyHorizon{0.72f, 0.80f, 0.88f}; // matches the fog so distant ground melts into the sky
    glm::vec3 skyGround{0.45f, 0.45f, 0.42f};

    // The sun used when the scene has no Light: pointing down and a little forward and right.
    glm::vec3 defaultSunDirection{0.35f, -0.8f, 0.45f};
    glm::vec3 defaultSunColour{1.0f, 0.96f, 0.88f};

    bool shadows = true;
    float shadowDistance = 45.0f; // metres in front of the camera covered by the shadow map
    float shadowStrength = 0.65f; // 1: shadowed ground gets only ambient light
};

} // namespace engine
