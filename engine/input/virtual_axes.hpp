// VirtualAxes: the named axes "Horizontal", "Vertical" and "Jump", and the on-screen buttons that drive them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

enum class Axis : unsigned char { Horizontal, Vertical, Jump, Count };
inline constexpr std::size_t AxisCount = static_cast<std::size_t>(Axis::Count);

// Axis::Count for a name that is not one of the three.
Axis axisFromName(std::string_view name);

// The value with the larger magnitude; the first on a tie.
inline float strongest(float a, float b) {
    return (b < 0.0f ? -b : b) > (a < 0.0f ? -a : a) ? b : a;
}

class VirtualAxes {
public:
    // More touch buttons than any screen of the game has; a further one is ignored, not allocated.
    static constexpr std::size_t MaxButtons = 16;

    // A pressed button drives one axis; calling again moves it to the new axis or value.
    void setButton(const void* source, Axis axis, float value);
    void releaseButton(const void* source);
    // Opposite buttons cancel: left and right held together give 0.
    float buttons(Axis axis) const;

    void setOverride(Axis axis, float value);
    void clearOverride(Axis axis);
    void clearOverrides();
    bool hasOverride(Axis axis) const { return axis < Axis::Count && overridden[index(axis)]; }
    float overrideValue(Axis axis) const { return axis < Axis::Count ? overrides[index(axis)] : 0.0f; }

    // An override wins outright; otherwise the strongest of buttons, keyboard and gamepad, in [-1, 1].
    float combine(Axis axis, float keyboard, float gamepad) const;

private:
    struct ButtonSource {
        const void* source = nullptr;
        Axis axis = Axis::Count;
        float value = 0.0f;
    };
    static std::size_t index(Axis a) { return static_cast<std::size_t>(a); }

    std::array<ButtonSource, MaxButtons> sources{};
    std::size_t sourceCount = 0;
    std::array<float, AxisCount> overrides{};
    std::array<bool, AxisCount> overridden{};
};

} // namespace engine
