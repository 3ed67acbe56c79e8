// KeyButtons: one press per key, to the first button of its binding that a click could reach.
#include "game/shell/KeyButtons.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

// Turns key and pad presses into button presses, going through the bindings in order each frame. A
// field being edited stops them all, pad buttons included, while a key the UI has taken rules out
// only that key.
void KeyButtons::update() {
    const engine::Input* input = runtime().service<engine::Input>();
    if (!input) return;
    const engine::UiSystem* ui = runtime().service<engine::UiSystem>();
    const auto* field = ui ? dynamic_cast<const engine::InputField*>(ui->focus()) : nullptr;
    if (field && field->isEditing()) return;
    for (const Binding& b : bindings) {
        const bool key = b.key != engine::Key::None && input->keyDown(b.key) && !(ui && ui->keyTaken(b.key));
        const bool pad = b.pad != engine::PadButton::None && input->padButtonDown(b.pad);
        if (!key && !pad) continue;
        for (engine::Button* button : b.buttons)
            if (button && button->isActiveAndEnabled() && button->isInteractable()) {
                button->press();
                // One press per binding: with the first button hidden and the next two usable,
                // only the second is pressed.
                break;
            }
    }
}

} // namespace game
