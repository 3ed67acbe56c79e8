// KeyButtons: keys and pad buttons that press a screen's own buttons (a showroom's Left, Right and Enter).
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/input/input_bindings.hpp"
#include "engine/input/key.hpp"

namespace engine {
class Button;
}

namespace game {

// As EscapeBack does for Escape: a key that went down presses the first of its buttons that is on screen
// and interactable, so the key does just what a click would. A key the UI acted on (Enter on a focused
// button, an arrow moving the focus) or that a text field being edited takes is left alone.
class KeyButtons : public engine::Component {
public:
    struct Binding {
        engine::Key key = engine::Key::None;
        engine::PadButton pad = engine::PadButton::None;
        std::vector<engine::Button*> buttons; // in order of preference
    };
    std::vector<Binding> bindings;

    void update() override;
};

} // namespace game
