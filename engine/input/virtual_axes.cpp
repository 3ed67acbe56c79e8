// VirtualAxes: the named axes "Horizontal", "Vertical" and "Jump", and the on-screen buttons that drive them.
#include "engine/input/virtual_axes.hpp"

#include <algorithm>

namespace engine {

// Reduces several inputs to one value per axis: on-screen buttons are summed, then combine()
// weighs that sum against keyboard and gamepad unless an override is set. Held buttons fill the
// first `sourceCount` entries of a fixed array, each known by its source pointer, which is
// compared but never dereferenced.
Axis axisFromName(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    if (name == "Jump") return Axis::Jump;
    return Axis::Count;
}

void VirtualAxes::setButton(const void* source, Axis axis, float value) {
    if (!source) return;
    for (std::size_t i = 0; i < sourceCount; ++i)
        if (sources[i].source == source) {
            sources[i].axis = axis;
            sources[i].value = value;
            return;
        }
    // Tested after the search, so a button already held can still change when all 16 places are
    // taken.
    if (axis == Axis::Count || sourceCount == MaxButtons) return;
    sources[sourceCount++] = {source, axis, value};
}

void VirtualAxes::releaseButton(const void* source) {
    for (std::size_t i = 0; i < sourceCount; ++i)
        if (sources[i].source == source) {
            // The last entry fills the gap; a sum does not depend on order.
            sources[i] = sources[--sourceCount];
            return;
        }
}

float VirtualAxes::buttons(Axis axis) const {
    float sum = 0.0f;
    for (std::size_t i = 0; i < sourceCount; ++i)
        if (sources[i].axis == axis) sum += sources[i].value;
    // Two buttons at 1 give 1, not 2.
    return std::clamp(sum, -1.0f, 1.0f);
}

void VirtualAxes::setOverride(Axis axis, float value) {
    if (axis == Axis::Count) return;
    overrides[index(axis)] = value;
    // A separate flag lets an override of 0 hold the axis at rest.
    overridden[index(axis)] = true;
}

void VirtualAxes::clearOverride(Axis axis) {
    if (axis == Axis::Count) return;
    overrides[index(axis)] = 0.0f;
    overridden[index(axis)] = false;
}

void VirtualAxes::clearOverrides() {
    overrides.fill(0.0f);
    overridden.fill(false);
}

float VirtualAxes::combine(Axis axis, float keyboard, float gamepad) const {
    if (axis == Axis::Count) return 0.0f;
    // Buttons 0.5, keyboard -1 and gamepad 0.2 give -1; on a tie buttons win, then the keyboard.
    float v =
        hasOverride(axis) ? overrideValue(axis) : strongest(strongest(buttons(axis), keyboard), gamepad);
    return std::clamp(v, -1.0f, 1.0f);
}

} // namespace engine
