// hudController: the race overlay's opacity, from the stored setting while racing and toggled with H.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class CanvasGroup;
}

namespace game {

class hudController : public engine::Component {
public:
    engine::CanvasGroup* canvasGroup = nullptr; // the overlay's group on this object
    float hudSetting = 0.0f;                    // the opacity applied while racing

    void start() override;
    void update() override;
};

} // namespace game
