// The proportions and the engine pitch of a car, worked out from its top speed, torque and body.
#include "game/scenes/car_look.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The showroom spans roughly these top speeds (speed-measure units): the cheapest car to the dearest.
constexpr float kSlowest = 105.0f;
constexpr float kFastest = 180.0f;
// A body at least this tall (metres) is a tall car: an estate, a four-by-four.
constexpr float kTallBody = 1.38f;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

CarLook carLook(const CarModel& model) {
    CarLook look;
    const float s = std::clamp((model.maxSpeed - kSlowest) / (kFastest - kSlowest), 0.0f, 1.0f);
    look.sportiness = s;
    // Cheap cars: upright boxes with a long cabin; dear ones: a short cabin set back behind a long, low nose.
    look.cabinLength = lerp(0.50f, 0.34f, s);
    look.cabinHeight = lerp(0.44f, 0.34f, s);
    look.cabinShift = lerp(-0.03f, -0.12f, s);
    look.noseLength = lerp(0.12f, 0.30f, s);
    look.noseDrop = lerp(0.25f, 0.60f, s);
    look.screenLength = lerp(0.06f, 0.18f, s);
    look.rearLength = lerp(0.03f, 0.16f, s);
    look.wing = s > 0.55f;
    look.stripe = s > 0.8f;
    look.roofRails = model.bodySize.y >= kTallBody;
    return look;
}

EngineVoice engineVoice(const CarModel& model) {
    EngineVoice voice;
    voice.lowPitch = std::clamp(std::sqrt(550.0f / model.torque), 0.7f, 1.3f);
    voice.highPitch = 6.0f * std::clamp(model.maxSpeed / 140.0f, 0.7f, 1.35f);
    return voice;
}

} // namespace game
