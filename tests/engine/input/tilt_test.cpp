// Device acceleration: sensor axes to the game's, and the key and stick emulation without a sensor.
#include <gtest/gtest.h>

#include <SDL_sensor.h>

#include "engine/input/input.hpp"
#include "sdl_events.hpp"

using namespace engine;

namespace {
// Checks the acceleration a game reads, in units of g, from a real sensor's readings and from the
// emulation used when there is no sensor. The conversion is a plain function of reading and
// orientation. The emulation lives in Input: keys or the right stick set where the tilt should go,
// and each nextFrame moves it there by an amount that depends on the frame's length.
void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
} // namespace

TEST(Tilt, SensorReadingsTurnIntoScreenAxesInG) {
    const float g = SDL_STANDARD_GRAVITY;
    struct Case {
        float reading[3];
        SDL_DisplayOrientation orientation;
        glm::vec3 expected;
    };
    // Readings are divided by standard gravity and change sign: a device at rest reports the push
    // that holds it up, so lying face up reads +g on z and becomes -1. Turned screens swap the
    // axes so that x still points to the screen's right.
    const Case cases[] = {
        {{0, 0, g}, SDL_ORIENTATION_PORTRAIT, {0, 0, -1}}, // lying face up
        {{-g, 0, 0}, SDL_ORIENTATION_PORTRAIT, {1, 0, 0}}, // right edge down
        {{0, g, 0}, SDL_ORIENTATION_LANDSCAPE, {1, 0, 0}}, // screen's right edge is the device's bottom
        {{0, -g, 0}, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {1, 0, 0}}, // and here its top
        {{g, 0, 0}, SDL_ORIENTATION_PORTRAIT_FLIPPED, {1, 0, 0}},
        {{-g / 2, 0, 0}, SDL_ORIENTATION_UNKNOWN, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) expectNear(accelerationFromSensor(c.reading, c.orientation), c.expected);
}

TEST(Tilt, KeysLeanSmoothlyAndSettleBack) {
    Input in; // headless: no SDL set up, so no sensor
    EXPECT_FALSE(in.hasAccelerometer());
    in.nextFrame(0.1f);
    expectNear(in.acceleration(), {0, 0, -1});

    in.handleEvent(testev::key(SDL_SCANCODE_E, true));
    in.nextFrame(0.1f);
    // The tilt moves at 2 per second, so a frame of 0.1 seconds adds 0.2.
    EXPECT_NEAR(in.acceleration().x, 0.2f, 1e-5f) << "leans at a steady rate, not at once";
    for (int i = 0; i < 10; ++i) in.nextFrame(0.1f);
    EXPECT_NEAR(in.acceleration().x, TiltEmulator::MaxTilt, 1e-5f);
    EXPECT_NEAR(glm::length(in.acceleration()), 1.0f, 1e-5f) << "still one g of gravity";

    in.handleEvent(testev::key(SDL_SCANCODE_E, false));
    in.nextFrame(0.1f);
    EXPECT_NEAR(in.acceleration().x, 0.3f, 1e-5f);
    // At that rate 0.2 seconds would cover 0.4, but only 0.3 is left. The tilt has to stop at
    // exactly 0 and not swing past it.
    in.nextFrame(0.2f);
    EXPECT_EQ(in.acceleration().x, 0.0f);

    in.handleEvent(testev::key(SDL_SCANCODE_Q, true));
    for (int i = 0; i < 5; ++i) in.nextFrame(0.1f);
    EXPECT_NEAR(in.acceleration().x, -TiltEmulator::MaxTilt, 1e-5f);
    in.handleEvent(testev::key(SDL_SCANCODE_E, true));
    for (int i = 0; i < 5; ++i) in.nextFrame(0.1f);
    EXPECT_EQ(in.acceleration().x, 0.0f) << "both keys cancel";
}

TEST(Tilt, RightStickLeansToo) {
    Input in;
    in.handleEvent(testev::padAxis(0, SDL_CONTROLLER_AXIS_RIGHTX, -32768));
    for (int i = 0; i < 5; ++i) in.nextFrame(0.1f);
    EXPECT_NEAR(in.acceleration().x, -TiltEmulator::MaxTilt, 1e-5f);
}

TEST(Tilt, PinnedValueHoldsUntilCleared) {
    Input in;
    in.setEmulatedAcceleration({0.3f, 0.0f, -0.9f});
    // Q is held while the value is pinned. The emulation keeps moving underneath, so once the pin
    // is cleared the full lean shows at once, with no further frame.
    in.handleEvent(testev::key(SDL_SCANCODE_Q, true));
    for (int i = 0; i < 5; ++i) in.nextFrame(0.1f);
    expectNear(in.acceleration(), {0.3f, 0.0f, -0.9f});
    in.clearEmulatedAcceleration();
    EXPECT_NEAR(in.acceleration().x, -TiltEmulator::MaxTilt, 1e-5f) << "the keys went on leaning meanwhile";
}
