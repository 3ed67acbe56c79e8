// Device tilt: converting accelerometer readings to the game's axes, and the keyboard/stick emulation.
#include "engine/input/tilt.hpp"

#include <algorithm>
#include <cmath>

#include <SDL_sensor.h>

#include "engine/core/mathf.hpp"

namespace engine {

glm::vec3 accelerationFromSensor(const float m[3], SDL_DisplayOrientation orientation) {
    // Gravity's pull is the reading turned around.
    glm::vec3 d = -glm::vec3(m[0], m[1], m[2]) / SDL_STANDARD_GRAVITY;
    switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE:
        return {-d.y, d.x, d.z}; // the device's right edge is up
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        return {d.y, -d.x, d.z}; // its left edge is up
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return {-d.x, -d.y, d.z};
    default:
        return d;
    }
}

void TiltEmulator::step(float push, float dt) {
    float target = std::clamp(push, -1.0f, 1.0f) * MaxTilt;
    tiltX = mathf::moveTowards(tiltX, target, Rate * std::max(0.0f, dt));
}

glm::vec3 TiltEmulator::acceleration() const {
    return {tiltX, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - tiltX * tiltX))};
}

} // namespace engine
