// TouchAxisButton: pointer bookkeeping and the axis it drives through the input service.
#include "engine/ui/touch_axis_button.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"

namespace engine {

// Holds an input axis for as long as at least one pointer is down on the button. The first pointer
// sets the axis and the last to leave releases it, with this button as the key for both calls.
// Cancelling or disabling drops all pointers at once.
Input* TouchAxisButton::input() const {
    return runtime().service<Input>();
}

void TouchAxisButton::pointerDown(const UiPointerEvent& e) {
    for (int i = 0; i < heldCount; ++i)
        if (heldIds[i] == e.pointerId) return;
    if (heldCount == maxPointers) return;
    heldIds[heldCount++] = e.pointerId;
    Selectable::pointerDown(e);
    if (heldCount == 1)
        if (Input* in = input()) in->setButtonAxis(this, axisName, axisValue);
}

void TouchAxisButton::pointerUp(const UiPointerEvent& e, bool) {
    for (int i = 0; i < heldCount; ++i) {
        if (heldIds[i] != e.pointerId) continue;
        // The last id fills the gap; order does not matter.
        heldIds[i] = heldIds[--heldCount];
        if (pressCount > 0) --pressCount;
        if (heldCount == 0) release();
        return;
    }
}

void TouchAxisButton::pointersCancelled() {
    Selectable::pointersCancelled();
    if (heldCount > 0) {
        heldCount = 0;
        release();
    }
}

void TouchAxisButton::release() {
    if (Input* in = input()) in->releaseButtonAxis(this);
}

void TouchAxisButton::onDisable() {
    heldCount = 0;
    // Released without checking the count, so the axis is let go however the button was switched
    // off.
    release();
    Selectable::onDisable();
}

void TouchAxisButton::onDestroy() {
    // A button destroyed while inactive already released in onDisable; releasing twice is harmless.
    if (heldCount > 0) release();
    heldCount = 0;
}

} // namespace engine
