// EscapeBack: Escape (a phone's back button, a gamepad's B) presses the screen's way back.
#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Button;
}

namespace game {

// The first of `buttons`, in the order given, that is on screen and interactable is pressed: list the
// close buttons of the panels that open over a screen first, then the screen's own way back. Escape
// that ended an edit in a text field is not pressed a second time.
class EscapeBack : public engine::Component {
public:
    std::vector<engine::Button*> buttons;

    void update() override;
};

} // namespace game
