// The race simulator: a headless quick race of computer cars only, run by the game's own scene and rules.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/ai/ai_driver_settings.hpp"
#include "tools/sim/race_telemetry.hpp"

namespace tools {

// Who drives the car on the player's grid slot.
enum class SimPlayer {
    None,      // nobody: a computer car like the rest, under a computer name
    HandsOff,  // the player, arrow buttons, touching nothing (the throttle is automatic in that scheme)
    Autopilot, // the computer driver on the player's car, which stays the player's
};

struct SimOptions {
    int track = 0; // the track index, as "DownTown" holds it
    int cars = 4;  // cars on the grid; above 4 the simulator lays a larger grid
    int laps = 1;
    std::uint64_t seed = 1;
    SimPlayer player = SimPlayer::None;
    bool telemetry = false; // measure grip in the corners and speed on the straights
    bool timing = false;    // report the process's CPU time up to the first physics step
    // Stop once the player's place is settled (every other car across the line) rather than waiting for
    // the player too; for sweeps of many races.
    bool untilPlayerPlaced = false;
    // Tuning tried on every computer driver instead of the track's own (for finding the track's figures).
    game::AiDriverSettings tuning;
};

// The name the player races under in the simulator.
inline constexpr const char* kSimPlayerName = "Player";

struct SimFinisher {
    int place = 0;
    std::string name; // the display name the car raced under
    std::string car;  // the showroom car
    bool finished = false;
    double finishTime = 0.0; // seconds from the end of the countdown to crossing the line
};

struct SimReport {
    bool ok = false;
    std::string error;
    SimOptions options;
    std::uint64_t frames = 0;
    double simSeconds = 0.0;              // game time, countdown included
    double wallSeconds = 0.0;             // building the scene and racing; varies from run to run
    double startupCpuSeconds = 0.0;       // the process's CPU time once the first frame (and its physics
                                          // step) has run, loading included; varies from run to run
    double timeLimit = 0.0;               // race seconds after which unfinished cars are given up
    std::vector<SimFinisher> results;     // crossing order, then cars that did not finish
    std::vector<std::string> leaderboard; // the race ranking when the last car crossed (or at the limit)
    int playerPlace = 0;                  // 1 = first; 0 without a player
    TelemetrySummary telemetry;           // filled with SimOptions::telemetry
    bool allFinished() const;
};

// Seconds of race each lap may take before the simulator gives up on the cars still out.
inline constexpr double kSimLapLimit = 300.0;
inline constexpr int kSimMaxCars = 32;

SimReport runRace(const SimOptions& options);

// One line of JSON: track, cars, laps, seed, frames, sim_seconds, wall_seconds and the results (and the
// player's place, the telemetry and startup_cpu_seconds when asked for).
std::string reportJson(const SimReport& report);

// What a sweep asks for: `seeds` races a track from the options' seed on, the options' player and tuning
// in each; every track, or only the options' one.
struct SweepOptions {
    SimOptions race;
    int seeds = 0;
    bool oneTrack = false;
};

// One track's share of a sweep.
struct SweepTrack {
    int track = 0;
    int races = 0;
    int playerLast = 0;       // races the player finished behind every computer car (or did not finish)
    int playerTopTwo = 0;     // races the player finished first or second
    int computerUnfinished = 0; // without a player: computer cars still out when the race was given up
    TelemetrySummary telemetry; // the computer cars only, without a player among them
};

struct SweepReport {
    bool ok = false;
    std::string error;
    SweepOptions options;
    int races = 0;
    int playerLast = 0;
    int playerTopTwo = 0;
    std::vector<SweepTrack> tracks;
    double wallSeconds = 0.0;
};
SweepReport runSweep(const SweepOptions& options);
std::string sweepJson(const SweepReport& report);

// `kestrune sim [--track 0|1|2] [--cars N] [--laps L] [--seed S]`: the JSON line on `out`; bad arguments
// give the usage line on `err` and 2.
int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

bool parseSimArgs(const std::vector<std::string>& args, SimOptions& options, std::string& error);
// The same, with --sweep: its number of seeds, 0 when not asked for, and whether --track names one track.
bool parseSimArgs(const std::vector<std::string>& args, SweepOptions& options, std::string& error);
extern const char* const kSimUsage;

} // namespace tools
