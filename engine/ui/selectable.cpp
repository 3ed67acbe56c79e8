// Selectable: state tints, press tracking and clean-up when it is switched off.
#include "engine/ui/selectable.hpp"

#include "engine/ui/panel.hpp"

namespace engine {

// Turns pointer, hover and focus state into one tint, where the first match wins: disabled,
// pressed, hovered, focused, normal. Presses are counted so that several pointers can hold one
// widget, and subclasses react through clicked() and the focus callbacks.
glm::vec4 Selectable::stateTint() const {
    if (!isInteractable()) return colors.disabledColor;
    if (isPressed()) return colors.pressedColor;
    if (hovered) return colors.highlightedColor;
    if (focusVisible()) return colors.selectedColor;
    return colors.normalColor;
}

Panel* Selectable::tintTarget() const {
    return targetGraphic ? targetGraphic : getComponent<Panel>();
}

void Selectable::pointerDown(const UiPointerEvent&) {
    ++pressCount;
}

void Selectable::pointerUp(const UiPointerEvent& e, bool releasedOver) {
    if (pressCount > 0) --pressCount;
    if (releasedOver && isInteractable() && isActiveAndEnabled()) clicked(e);
}

void Selectable::pointersCancelled() {
    pressCount = 0;
}

void Selectable::setFocused(bool f, bool visible) {
    if (f == focused) {
        // Focus that is merely repeated updates the ring without calling the callbacks again.
        ringVisible = f && visible;
        return;
    }
    // The flags are stored first, so the callbacks see the new state.
    focused = f;
    ringVisible = f && visible;
    if (f)
        focusGained();
    else
        focusLost();
}

void Selectable::onDisable() {
    pressCount = 0;
    hovered = false;
    UiBehaviour::onDisable();
}

} // namespace engine
