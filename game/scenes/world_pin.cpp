// WorldPin: the world point through the camera onto the canvas.
#include "game/scenes/world_pin.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/ui_rect.hpp"

namespace game {

void WorldPin::lateUpdate() {
    if (!camera) return;
    if (!rect) rect = getComponent<engine::UiRect>();
    const glm::vec3 p = camera->worldToScreenPoint(point);
    if (rect && p.z > 0.0f) rect->placeAtScreenPoint(glm::vec2(p));
}

} // namespace game
