// `kestrune sim`: the command line of the race simulator and its one JSON line.
#include <ostream>
#include <string_view>

#include "tools/sim/career_sim.hpp"
#include "tools/sim/race_sim.hpp"
#include "tools/sim/sim_run.hpp"

namespace tools {

const char* const kSimUsage =
    "usage: kestrune sim [--track 0|1|2] [--cars N] [--laps L] [--seed S]\n"
    "  a headless race of computer cars (N from 1 to 16, default 4; L from 1 to 20, default 1); prints one\n"
    "  JSON line. The same arguments give the same line on the same build, except wall_seconds, the time\n"
    "  the run took, which varies by nature.";

bool parseSimArgs(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    const auto read = [&o](std::string_view flag, const std::string& value) {
        if (flag == "--track") return readNumber(value, o.track) && o.track >= 0 && o.track <= 2;
        if (flag == "--cars") return readNumber(value, o.cars) && o.cars >= 1 && o.cars <= kSimMaxCars;
        if (flag == "--laps") return readNumber(value, o.laps) && o.laps >= 1 && o.laps <= 20;
        return readSeed(value, o.seed);
    };
    return readFlagPairs(args, {"--track", "--cars", "--laps", "--seed"}, read, error);
}

int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << kSimUsage << "\n" << kCareerSimUsage << "\n";
            return 0;
        }
    if (isCareerRun(args)) return runCareerSim(args, out, err);
    return runSimCommand(args, kSimUsage, parseSimArgs, runRace, reportJson, out, err);
}

} // namespace tools
