// Device tilt: converting accelerometer readings to the game's axes, and the keyboard/stick emulation.
#pragma once

#include <SDL_video.h>

#include <glm/glm.hpp>

namespace engine {

// SDL reports the reaction to gravity in m/s² along the device's natural axes (a phone lying face
// up reads +9.8 on z). The game wants where gravity pulls, in g, along the screen as it is turned:
// x grows as the right edge of the screen goes down, about -1 on z lying face up.
glm::vec3 accelerationFromSensor(const float metresPerSecond2[3], SDL_DisplayOrientation orientation);

// Without a sensor the tilt is played from keys or a stick: it leans towards the asked side at a
// steady rate and settles back to level when let go.
class TiltEmulator {
public:
    static constexpr float MaxTilt = 0.5f; // g at a full push: well past the 1/3 g that saturates steering
    static constexpr float Rate = 2.0f;    // g per second: a quarter second from level to full

    // push in [-1, 1]: -1 tilts left, 1 right.
    void step(float push, float dt);
    float x() const { return tiltX; }
    // Lying level, leaned by x around the screen's forward axis.
    glm::vec3 acceleration() const;

private:
    float tiltX = 0.0f;
};

} // namespace engine
