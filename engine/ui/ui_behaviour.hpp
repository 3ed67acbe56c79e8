// UiBehaviour: the base of every drawn or pointer-driven UI component, and what the UI system hands them.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

class UiDrawList;
class FontLibrary;
class UiSystem;

// One pointer (mouse or finger) as a UI element sees it; positions in drawable pixels from the bottom-left.
struct UiPointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
};

// What the draw pass gives each element: where it is and how it is faded.
struct UiDrawContext {
    UiDrawList& list;
    FontLibrary& fonts;
    UiRectF rect;
    float alpha = 1.0f;   // group alphas multiplied together
    float scale = 1.0f;   // canvas pixels per unit
    glm::vec4 tint{1.0f}; // a selectable's state colour, for its target graphic
    bool isTintTarget = false;
    double time = 0.0; // unscaled seconds, for blinking carets
};

class UiBehaviour : public Component {
public:
    // Drawing; called in tree order, parents before children.
    virtual void draw(UiDrawContext&) {}
    // Whether this element stops pointers (and so hides what lies under it from them).
    virtual bool isRaycastTarget() const { return false; }

    // Pointer handling. The UI system walks up from the element hit to the first one that handles
    // pointers; it only passes events on when that one accepts them (is interactable).
    virtual bool handlesPointers() const { return false; }
    virtual bool acceptsPointers() const { return true; }
    virtual void pointerDown(const UiPointerEvent&) {}
    virtual void pointerDrag(const UiPointerEvent&) {}
    // releasedOver: the pointer went up over this element (a click, for a button).
    virtual void pointerUp(const UiPointerEvent&, bool releasedOver) { (void)releasedOver; }
    // Every pointer that pressed this element is let go without a release (it was disabled or hidden).
    virtual void pointersCancelled() {}
    virtual void setHovered(bool) {}

    // Switched off or hidden: the UI system lets go of it (an override must call this one).
    void onDisable() override { detachFromUi(); }

    // The rectangle of the last layout pass, in drawable pixels from the bottom-left.
    const UiRectF& rect() const { return layoutRect; }
    void setLayoutRect(const UiRectF& r) { layoutRect = r; }

protected:
    // Lets the UI system drop every reference to this element; call from onDisable.
    void detachFromUi();

private:
    UiRectF layoutRect;
};

} // namespace engine
