// WorldPin: keeps a screen element over a point of the world, as the camera sees it (price tags).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {
class Camera;
class UiRect;
} // namespace engine

namespace game {

// On the element's object. Pinned after the frame's updates, once the camera has moved; a point behind the
// camera is left where it was, since it cannot be on screen.
class WorldPin : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    glm::vec3 point{0.0f}; // world, metres

    void lateUpdate() override;

private:
    engine::UiRect* rect = nullptr;
};

} // namespace game
