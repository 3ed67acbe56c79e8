// The screen a scene shows instead of itself when its content was refused: the reason and the way home.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace game {

// Logs "<scene> refused: <reason>" as an error and shows `heading` over the reason, with a HOME button.
void showRefused(engine::Scene& scene, const std::string& heading, const std::string& reason);

} // namespace game
