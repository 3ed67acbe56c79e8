// The screen a scene shows instead of itself when its content is refused: the reason, and a way home.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace game {

// Logs "<scene> refused: <reason>" as an error and fills the scene with a panel: the heading over the
// reason (object "Reason") and a HOME button (object "changeScene", Escape too) back to the home menu.
void showRefusal(engine::Scene& scene, const std::string& sceneName, const std::string& heading,
                 const std::string& reason);

} // namespace game
