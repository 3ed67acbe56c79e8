// Race telemetry: how close each car runs to its tyres' grip in the corners and to its top speed on the
// straights, measured along the line the computer drivers are steered along.
//
// The grip figure, precisely: the corners are the bends of the racing line (a smooth curve through the
// waypoints, where the cars actually turn; a kink of the centre line that the line straightens is none)
// too tight for the car to take at its top speed on its tyres' peak grip: radius below
// 0.8 x topSpeed² / peakLateral over at least 12 m, counted from 10 m before the bend. In each corner the
// car's sideways acceleration (across its direction of travel, in the ground plane) is averaged over about
// 0.25 s, leaving out every physics step in which the body touches anything (a wall or a car pushes, the
// tyres do not) or the car is knocked harder than twice its peak grip; the corner's figure is the highest
// that average reached, over peakLateral (the sideways friction curve's extremum value x stiffness x g),
// and at most 1.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/scenes/track_builder.hpp"

namespace tools {

// What one car can do at best: its tyres' peak sideways grip and its top speed.
struct CarLimits {
    float peakLateral = 9.81f; // m/s²: sideways extremum value x stiffness x g
    float topSpeed = 36.0f;    // m/s: the motor cut (maxSpeed over gearLength)
    float acceleration = 4.0f; // m/s²: all four wheels' full torque on the car's mass, before any loss
};

// One stretch of a line: a bend the car cannot take at its top speed, or a straight it can.
struct TrackStretch {
    bool corner = false;
    float start = 0.0f, end = 0.0f; // metres along the loop; end may pass the length (wraps)
    float tightest = 0.0f;          // smallest radius of the line in it, metres
};

// The loop of waypoints as an evenly spaced line, about `spacing` metres apart: a Catmull-Rom curve through
// them (the tracker cuts no corner, but the car chasing it rounds each one), every sample carrying the width
// of the nearest sample of `road` (the centre line) and its distance along the loop.
std::vector<game::TrackSample> waypointLine(const std::vector<glm::vec3>& waypoints,
                                            const std::vector<game::TrackSample>& road, float spacing = 3.0f);

// The corners and straights of a loop for a car of these limits.
std::vector<TrackStretch> findStretches(const std::vector<game::TrackSample>& road, float length,
                                        const CarLimits& car);

// Per-car samples over one race, filled once a frame; allocation happens before the race.
class CarTelemetry {
public:
    CarTelemetry(const std::vector<game::TrackSample>& road, float length, const CarLimits& car);

    // The body's world position and velocity at the end of a frame of `dt` seconds; `touching` when the
    // body touched anything in that frame.
    void sample(const glm::vec3& position, const glm::vec3& velocity, float dt, bool touching);
    void stop() { stopped = true; } // at the finish: the lap is measured, what follows is not

    struct StretchResult {
        TrackStretch stretch;
        float peakLateral = 0.0f; // m/s², smoothed, the best the car showed in the corner
        float entrySpeed = 0.0f;  // m/s where a straight began
        float topSpeed = 0.0f;    // m/s, the best on the straight
        bool longEnough = false;  // the straight lets the car reach its top speed from its entry speed
        bool visited = false;
    };
    const std::vector<StretchResult>& results() const { return stretches; }
    const CarLimits& limits() const { return car; }

private:
    std::size_t nearestSample(const glm::vec3& position);
    void finishStraight(StretchResult& r);

    const std::vector<game::TrackSample>* road;
    float length;
    CarLimits car;
    std::vector<StretchResult> stretches;
    std::vector<int> stretchOfSample; // -1 where no stretch lies
    std::size_t at = 0;               // the sample found last; the search walks on from it
    bool placed = false;
    glm::vec3 lastVelocity{0.0f};
    bool haveLast = false;
    float lateral = 0.0f; // smoothed lateral acceleration, m/s²
    int current = -1;     // the stretch the car is in
    bool stopped = false;
};

// Over many cars and races: the share of peak grip reached in corners, and top speed on straights.
struct TelemetrySummary {
    int corners = 0;         // (car, corner) pairs driven
    double gripShare = 0.0;  // mean of peak lateral over the car's peak grip
    double gripLowest = 1e9; // the lowest of them
    int cornersAt80 = 0;     // pairs at 80 % of peak grip or more
    int longStraights = 0;   // (car, straight) pairs long enough for the top speed
    int reachedTop = 0;      // of those, the ones where the car reached 97 % of it
    double topShare = 0.0;   // mean best speed over top speed on those straights
    void add(const CarTelemetry& car);
    std::string json() const;
};

} // namespace tools
