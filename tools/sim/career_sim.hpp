// The career line of the simulator: one career level driven by the computer driver, headless, as the
// career scene runs it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

struct CareerSimOptions {
    int level = 1;          // 1 to 10
    std::uint64_t seed = 1;
    int car = 0;            // showroom index, as "playerCar" holds it
    float throttle = 1.0f;  // the share of the car's torque the driver may use (0.5: half throttle)
};

struct CareerSimReport {
    bool ok = false;
    std::string error;
    CareerSimOptions options;
    std::string car;          // the car's showroom key
    bool passed = false;      // the finish was reached before (or as) the clock ran out
    double timeUsed = 0.0;    // seconds of the level's clock until the pass; the whole limit on a fail
    double timeLimit = 0.0;   // seconds
    int reward = 0;           // coins the pass paid
    bool recorded = false;    // the level's pass key reads 1 afterwards
    std::uint64_t frames = 0;
};

CareerSimReport runCareerLevel(const CareerSimOptions& options);

// One line of JSON: level, car, seed, throttle, passed, time_used, time_limit, reward.
std::string careerReportJson(const CareerSimReport& report);

// True when the simulator's arguments ask for a career level (`--level`).
bool isCareerRun(const std::vector<std::string>& args);
// `kestrune sim --level N [--seed S] [--car K] [--throttle T]`: the JSON line on `out`; bad arguments give
// the usage line on `err` and 2.
int runCareerSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
bool parseCareerSimArgs(const std::vector<std::string>& args, CareerSimOptions& options, std::string& error);
extern const char* const kCareerSimUsage;

} // namespace tools
