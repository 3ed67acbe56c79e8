// The screen a scene shows instead of itself when its content is refused: why, and the way home.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace game {

// Logs "<scene name> refused: <error>" and shows the headline over the error, with a HOME button.
void showRefusal(engine::Scene& scene, const std::string& headline, const std::string& error);

} // namespace game
