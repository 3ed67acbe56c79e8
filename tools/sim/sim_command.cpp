// `kestrune sim`: the command line of the race simulator and its one JSON line.
#include <algorithm>
#include <ostream>
#include <string_view>

#include "tools/sim/career_sim.hpp"
#include "tools/sim/race_sim.hpp"
#include "tools/sim/sim_run.hpp"

namespace tools {

const char* const kSimUsage =
    "usage: kestrune sim [--track 0|1|2] [--cars N] [--laps L] [--seed S] [--player "
    "none|hands-off|autopilot]\n"
    "                    [--telemetry] [--timing] [--sweep SEEDS]\n"
    "  a headless race of computer cars (N from 1 to 32, default 4; L from 1 to 20, default 1); prints one\n"
    "  JSON line. The same arguments give the same line on the same build, except wall_seconds, the time\n"
    "  the run took, which varies by nature.\n"
    "  --player puts the player on one grid slot: hands-off (arrow buttons, nothing touched) or autopilot\n"
    "  (the computer driver on the player's car); the line then holds player_place.\n"
    "  --telemetry adds the computer cars' share of peak tyre grip in corners and of top speed on "
    "straights.\n"
    "  --timing adds startup_cpu_seconds, the process's CPU time until the first physics step has run\n"
    "  (loading and building the race included), which varies by nature.\n"
    "  --sweep runs every track with seeds 1 to SEEDS and prints one summary line instead.";

namespace {

bool readPlayer(const std::string& value, SimPlayer& player) {
    if (value == "none")
        player = SimPlayer::None;
    else if (value == "hands-off")
        player = SimPlayer::HandsOff;
    else if (value == "autopilot")
        player = SimPlayer::Autopilot;
    else
        return false;
    return true;
}

// A sweep's arguments: the race options it keeps (the player) and its number of seeds.
struct SweepRun {
    SimOptions options;
    int seeds = 0;
};

bool parseSweepArgs(const std::vector<std::string>& args, SweepRun& run, std::string& error) {
    return parseSimArgs(args, run.options, run.seeds, error);
}

SweepReport runSweepRun(const SweepRun& run) { return runSweep(run.seeds, run.options.player); }

} // namespace

bool parseSimArgs(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    int sweep = 0;
    return parseSimArgs(args, o, sweep, error);
}

bool parseSimArgs(const std::vector<std::string>& args, SimOptions& o, int& sweep, std::string& error) {
    // --telemetry and --timing stand alone; every other flag comes with a value.
    std::vector<std::string> pairs;
    for (const std::string& a : args)
        if (a == "--telemetry")
            o.telemetry = true;
        else if (a == "--timing")
            o.timing = true;
        else
            pairs.push_back(a);
    const auto read = [&o, &sweep](std::string_view flag, const std::string& value) {
        if (flag == "--track") return readNumber(value, o.track) && o.track >= 0 && o.track <= 2;
        if (flag == "--cars") return readNumber(value, o.cars) && o.cars >= 1 && o.cars <= kSimMaxCars;
        if (flag == "--laps") return readNumber(value, o.laps) && o.laps >= 1 && o.laps <= 20;
        if (flag == "--player") return readPlayer(value, o.player);
        if (flag == "--sweep") return readNumber(value, sweep) && sweep >= 1 && sweep <= 1000;
        return readSeed(value, o.seed);
    };
    return readFlagPairs(pairs, {"--track", "--cars", "--laps", "--seed", "--player", "--sweep"}, read, error);
}

int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << kSimUsage << "\n" << kCareerSimUsage << "\n";
            return 0;
        }
    if (isCareerRun(args)) return runCareerSim(args, out, err);
    if (std::find(args.begin(), args.end(), "--sweep") != args.end())
        return runSimCommand(args, kSimUsage, parseSweepArgs, runSweepRun, sweepJson, out, err);
    return runSimCommand(args, kSimUsage, parseSimArgs, runRace, reportJson, out, err);
}

} // namespace tools
