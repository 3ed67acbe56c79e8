// Gamepads: the sticks, triggers and buttons of connected game controllers, kept from SDL events.
#pragma once

#include <array>
#include <cstdint>

#include <SDL_gamecontroller.h>

namespace engine {

class Gamepads {
public:
    static constexpr std::size_t Capacity = 4;
    // Worn sticks rest a little off centre; below this they read 0.
    static constexpr float StickDeadZone = 0.15f;
    static constexpr float TriggerDeadZone = 0.05f;

    void axisMoved(std::int32_t instance, SDL_GameControllerAxis axis, std::int16_t raw);
    void buttonChanged(std::int32_t instance, SDL_GameControllerButton button, bool pressed);
    void removed(std::int32_t instance);

    // Over all pads, the one pushed furthest wins.
    float horizontal() const; // left stick x, right positive
    float vertical() const;   // right trigger minus left trigger, or the left stick pushed up
    float tiltStick() const;  // right stick x, drives the emulated tilt
    bool button(SDL_GameControllerButton button) const; // held on any pad

private:
    struct Pad {
        bool used = false;
        std::int32_t instance = -1;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    };
    Pad* pad(std::int32_t instance, bool create);

    std::array<Pad, Capacity> pads{};
};

} // namespace engine
