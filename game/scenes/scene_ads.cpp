// The ad manager's object in a scene.
#include "game/scenes/scene_ads.hpp"

#include "engine/core/scene.hpp"
#include "game/ads/AdManager.hpp"

namespace game {

AdManager& addAdManager(engine::Scene& scene, engine::Object* notReady, engine::Object* watchAdPanel) {
    AdManager& ads = scene.createObject("AdManager").addComponent<AdManager>();
    ads.notReady = notReady;
    ads.watchAdPanel = watchAdPanel;
    return ads;
}

} // namespace game
