// The ad manager of a scene that shows videos, over that scene's not-ready panel.
#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class AdManager;

// On an object of its own named "AdManager"; the panels may be set later, once the screen has them.
AdManager& addAdManager(engine::Scene& scene, engine::Object* notReady = nullptr,
                        engine::Object* watchAdPanel = nullptr);

} // namespace game
