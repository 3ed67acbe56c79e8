// A car's look and voice beyond its colour and size: the body's proportions and the engine's pitch, from its
// figures, so that a dear car reads and sounds unlike a cheap one.
#pragma once

#include "game/scenes/car_catalog.hpp"

namespace game {

// Shares of the body box (width, height, length) unless a unit is given.
struct CarLook {
    float sportiness = 0.0f;   // 0 for the slowest showroom car's class, 1 for the fastest (from maxSpeed)
    float cabinLength = 0.5f;  // of the length
    float cabinHeight = 0.4f;  // of the height
    float cabinShift = -0.05f; // of the length, towards the front when positive
    float noseLength = 0.15f;  // of the length: the front of the lower body that slopes down
    float noseDrop = 0.3f;     // how much of the lower body's height the nose loses at its tip
    float screenLength = 0.1f; // of the length: the raked windscreen in front of the cabin
    float rearLength = 0.05f;  // of the length: the raked rear window behind the cabin
    bool wing = false;         // a rear wing on posts
    bool stripe = false;       // a racing stripe over bonnet and roof
    bool roofRails = false;    // rails on a tall body's roof
};

CarLook carLook(const CarModel& model);

// The engine's pitch range as Drive plays it (its lowPitch and highPitch): more torque, a deeper idle; a
// higher top speed, a higher top note.
struct EngineVoice {
    float lowPitch = 1.0f;
    float highPitch = 6.0f;
};

EngineVoice engineVoice(const CarModel& model);

} // namespace game
