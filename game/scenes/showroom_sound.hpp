// ShowroomEngine: the car on show revs once as it comes on show, then idles; the others keep quiet.
#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class changeCar;

class ShowroomEngine : public engine::Component {
public:
    struct Voice {
        engine::AudioSource* source = nullptr;
        float lowPitch = 1.0f; // the car's Drive range
        float highPitch = 6.0f;
    };
    static constexpr float revSeconds = 1.5f; // the blip as a car comes on show
    static constexpr float idleRpm = 0.2f;    // first gear at rest, as Drive has it
    static constexpr float revRpm = 0.7f;     // the top of the blip

    const changeCar* showroom = nullptr;
    std::vector<Voice> voices; // showroom order

    void update() override;
    // Drive's pitch for an engine speed of 0 to 1.
    static float pitchAt(const Voice& voice, float rpm);

private:
    int playing = -1;
    float since = 0.0f; // seconds since the car came on show
};

} // namespace game
