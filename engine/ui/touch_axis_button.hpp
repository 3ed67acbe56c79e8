// TouchAxisButton: an on-screen control that holds a named input axis at a value while pressed.
#pragma once

#include <string>

#include "engine/ui/selectable.hpp"

namespace engine {

class Input;

// Any number of fingers (or the mouse) may hold it; the axis is set on the first press and released
// when the last pointer lets go, or at once when the component is disabled or its object hidden.
// Several buttons can be held together (steer and pedal), each as its own source of the axis.
class TouchAxisButton : public Selectable {
public:
    TouchAxisButton() { navigable = false; }

    std::string axisName = "Horizontal";
    float axisValue = 1.0f;

    bool isHeld() const { return heldCount > 0; }

    bool isRaycastTarget() const override { return true; }
    bool acceptsPointers() const override { return isInteractable() && isActiveAndEnabled(); }
    void pointerDown(const UiPointerEvent& e) override;
    void pointerUp(const UiPointerEvent& e, bool releasedOver) override;
    void pointersCancelled() override;
    void onDisable() override;
    void onDestroy() override;

private:
    static constexpr int maxPointers = 10;
    Input* input() const;
    void release();

    int heldIds[maxPointers] = {};
    int heldCount = 0;
};

} // namespace engine
