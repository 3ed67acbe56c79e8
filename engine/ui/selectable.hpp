// Selectable: the shared part of interactive widgets: interactable flag, state tints, focus.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ui_behaviour.hpp"

namespace engine {

class Panel;

// Multipliers for the target graphic's colour in each state.
struct ColorBlock {
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.92f, 0.92f, 0.92f, 1.0f};
    glm::vec4 pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
    glm::vec4 selectedColor{0.92f, 0.92f, 0.92f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
};

class Selectable : public UiBehaviour {
public:
    bool interactable = true;
    ColorBlock colors;
    Panel* targetGraphic = nullptr; // the tinted graphic; the Panel on the same object when unset
    bool navigable = true;          // reached by Tab
    float disabledFade = 0.6f;      // opacity of what lies below (the label) while not interactable

    // Interactable and not switched off by a CanvasGroup above it (as of the last layout pass).
    bool isInteractable() const { return interactable && groupAllows; }
    void setGroupInteractable(bool allowed) { groupAllows = allowed; }

    bool isPressed() const { return pressCount > 0; }
    bool isHovered() const { return hovered; }
    bool isFocused() const { return focused; }

    glm::vec4 stateTint() const;
    Panel* tintTarget() const;

    bool handlesPointers() const override { return true; }
    bool acceptsPointers() const override { return isInteractable(); }
    void pointerDown(const UiPointerEvent&) override;
    void pointerUp(const UiPointerEvent&, bool releasedOver) override;
    void pointersCancelled() override;
    void setHovered(bool h) override { hovered = h; }

    // Keyboard focus, given by Tab or a press. Enter or Space calls submit().
    virtual void focusGained() {}
    virtual void focusLost() {}
    virtual void submit() {}
    // Keyboard focus from Tab draws a ring; focus from a pointer does not.
    void setFocused(bool f, bool visible);
    bool focusVisible() const { return focused && ringVisible; }
    // Loses the focus without the focusLost() callback, for a widget being switched off.
    void dropFocusSilently() { focused = ringVisible = false; }

    void onDisable() override;

protected:
    // A press that began on this element ended over it.
    virtual void clicked(const UiPointerEvent&) {}

    int pressCount = 0;

private:
    bool groupAllows = true;
    bool hovered = false;
    bool focused = false;
    bool ringVisible = false;
};

} // namespace engine
