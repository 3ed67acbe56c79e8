// RaceClock: the race's own timing: the clock from the start, every car's finish time, the player's best.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class checkpointManager;
class raceMonitor;

// Seconds as the race screen shows them: "1:05.37". Writes into `buffer` and returns the text in it.
std::string_view formatRaceTime(double seconds, char (&buffer)[16]);

class RaceClock : public engine::Component {
public:
    raceMonitor* monitor = nullptr; // whose player's car and track this clock times
    int track = -1;                 // the track index whose best time the player's finish may beat

    struct Car {
        engine::Object* body = nullptr;    // the car body tagged "car"
        const std::string* name = nullptr; // the name the car races under (its name tag's text)
        checkpointManager* counter = nullptr;
        bool finished = false;
        double finishTime = 0.0; // seconds from the start of the race to the line
        bool player = false;
    };

    void update() override;

    bool started() const { return startTime >= 0.0; }
    // Seconds since the countdown ended, held at the player's finish; 0 before the start.
    double elapsed() const;
    const std::vector<Car>& cars() const { return field; }
    const Car* playerCar() const;
    // The player's best on this track before this race, and whether this race beat it.
    bool hadBest() const { return previousBest >= 0.0; }
    double bestBefore() const { return previousBest; }
    bool newBest() const { return beatBest; }

private:
    void collectCars();
    void playerFinished(double time);

    std::vector<Car> field;
    std::vector<engine::Object*> scratch; // reused by the one search for the cars
    double startTime = -1.0;
    double playerTime = -1.0;
    double previousBest = -1.0;
    bool beatBest = false;
};

} // namespace game
