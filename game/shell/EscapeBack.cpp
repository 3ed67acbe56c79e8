// EscapeBack: one back press per Escape, to the innermost open panel first.
#include "game/shell/EscapeBack.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/shell/OptionsPanel.hpp"

namespace game {

void EscapeBack::update() {
    const engine::Input* input = runtime().service<engine::Input>();
    if (!input) return;
    const engine::UiSystem* ui = runtime().service<engine::UiSystem>();
    const bool escape = input->keyDown(engine::Key::Escape) && !(ui && ui->keyTaken(engine::Key::Escape));
    if (!escape && !input->padButtonDown(engine::PadButton::B)) return;
    // A binding being chosen takes Escape (and B) for itself.
    if (const auto* options = scene().findObjectOfType<OptionsPanel>(); options && options->capturesInput())
        return;
    for (engine::Button* b : buttons)
        if (b && b->isActiveAndEnabled() && b->isInteractable()) {
            b->press();
            return;
        }
}

} // namespace game
