// loadingScript: the play buttons' background load behind a loading screen, and the paid races' fee.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "game/shared/scene_ids.hpp"

namespace engine {
class Button;
class Slider;
class Text;
} // namespace engine

namespace game {

class loadingScript : public engine::Component {
public:
    static constexpr std::int32_t entryFee = 1000; // coins, charged without a balance check

    engine::Button* PlayButton = nullptr;    // made non-interactable once play is pressed
    engine::Object* loadingScreen = nullptr; // shown while the load runs
    engine::Slider* slider = nullptr;        // progress, 0 to 1
    engine::Text* progressText = nullptr;    // the percentage

    // The fee where due (the quick-race and online track selections), then the load.
    void loadLevel(SceneId scIndex);
    // The load alone: no fee, the play button left as it is.
    void GoBackLevel(SceneId scIndex);

    engine::Routine LoadaSync(SceneId scIndex);

private:
    void showProgress(float loadProgress);
};

} // namespace game
