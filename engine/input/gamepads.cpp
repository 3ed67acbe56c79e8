// Gamepads: the sticks, triggers and buttons of connected game controllers, kept from SDL events.
#include "engine/input/gamepads.hpp"

#include <cmath>

#include "engine/input/virtual_axes.hpp"

namespace engine {

namespace {

// Rescaled past the dead zone so that the stick still reaches 1 at its rim.
float deadZoned(float v, float zone) {
    float m = std::fabs(v);
    if (m <= zone) return 0.0f;
    float out = std::fmin(1.0f, (m - zone) / (1.0f - zone));
    return v < 0.0f ? -out : out;
}

} // namespace

Gamepads::Pad* Gamepads::pad(std::int32_t instance, bool create) {
    for (Pad& p : pads)
        if (p.used && p.instance == instance) return &p;
    if (!create) return nullptr;
    // A pad is taken on its first event, so no "added" event is needed (nor an SDL device in tests).
    for (Pad& p : pads)
        if (!p.used) {
            p = Pad{};
            p.used = true;
            p.instance = instance;
            return &p;
        }
    return nullptr;
}

void Gamepads::axisMoved(std::int32_t instance, SDL_GameControllerAxis axis, std::int16_t raw) {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    if (Pad* p = pad(instance, true)) p->axes[axis] = std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f);
}

void Gamepads::buttonChanged(std::int32_t instance, SDL_GameControllerButton button, bool pressed) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    if (Pad* p = pad(instance, true)) p->buttons[button] = pressed;
}

void Gamepads::removed(std::int32_t instance) {
    if (Pad* p = pad(instance, false)) *p = Pad{};
}

float Gamepads::horizontal() const {
    float v = 0.0f;
    for (const Pad& p : pads)
        if (p.used) v = strongest(v, deadZoned(p.axes[SDL_CONTROLLER_AXIS_LEFTX], StickDeadZone));
    return v;
}

float Gamepads::vertical() const {
    float v = 0.0f;
    for (const Pad& p : pads) {
        if (!p.used) continue;
        float triggers = deadZoned(p.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], TriggerDeadZone) -
                         deadZoned(p.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], TriggerDeadZone);
        // SDL's stick y grows downwards; pushing up means forward.
        float stick = -deadZoned(p.axes[SDL_CONTROLLER_AXIS_LEFTY], StickDeadZone);
        v = strongest(v, strongest(triggers, stick));
    }
    return v;
}

bool Gamepads::button(SDL_GameControllerButton button) const {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    for (const Pad& p : pads)
        if (p.used && p.buttons[button]) return true;
    return false;
}

float Gamepads::tiltStick() const {
    float v = 0.0f;
    for (const Pad& p : pads)
        if (p.used) v = strongest(v, deadZoned(p.axes[SDL_CONTROLLER_AXIS_RIGHTX], StickDeadZone));
    return v;
}

} // namespace engine
