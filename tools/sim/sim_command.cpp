// `kestrune sim`: the command line of the race simulator and its one JSON line.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string_view>

#include "tools/sim/career_sim.hpp"
#include "tools/sim/race_sim.hpp"
#include "tools/sim/sim_run.hpp"

namespace tools {

// Turns the command line into race or sweep options and hands them to the matching run. runSim
// first looks for a help flag, then for a career run, then for --sweep, and otherwise runs a
// single race. Both parseSimArgs overloads share one reader, which fills the options in place and
// checks each value's range. The limits in this text are written out by hand, so they must change
// together with the checks in that reader.
const char* const kSimUsage =
    "usage: kestrune sim [--track 0|1|2] [--cars N] [--laps L] [--seed S] [--player "
    "none|hands-off|autopilot]\n"
    "                    [--telemetry] [--timing] [--sweep SEEDS] [--look-ahead M] [--steering S] [--accel A]\n"
    "                    [--brake B]\n"
    "  a headless race of computer cars (N from 1 to 32, default 4; L from 1 to 20, default 1); prints one\n"
    "  JSON line. The same arguments give the same line on the same build, except wall_seconds, the time\n"
    "  the run took, which varies by nature.\n"
    "  --player puts the player on one grid slot: hands-off (arrow buttons, nothing touched) or autopilot\n"
    "  (the computer driver on the player's car); the line then holds player_place.\n"
    "  --telemetry adds the computer cars' share of peak tyre grip in corners and of top speed on "
    "straights.\n"
    "  --timing adds startup_cpu_seconds, the process's CPU time until the first physics step has run\n"
    "  (loading and building the race included), which varies by nature.\n"
    "  --sweep runs SEEDS races a track from the seed on (every track, or the one --track names) and prints\n"
    "  one summary line instead.\n"
    "  --look-ahead, --steering, --accel and --brake try a tuning on every computer driver instead of the\n"
    "  track's own: lookAhead (2 to 200 m), steeringSensitivity (0 to 1 per degree), accelSensitivity (0 to 1),\n"
    "  brakeSensitivity (0 to 100).";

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

// A tuning flag's value within its range, as the track files' `ai` block takes it.
bool readTuning(const std::string& value, std::optional<float>& out, float lo, float hi) {
    float v = 0.0f;
    // The range test is negated as a whole so that NaN fails too, since both comparisons with it
    // are false. On a refusal the setting keeps what it held, set or unset.
    if (!readNumber(value, v) || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

} // namespace

bool parseSimArgs(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    SweepOptions sweep;
    // The caller's values go in first, so an option without a flag keeps what the caller gave it.
    sweep.race = o;
    const bool ok = parseSimArgs(args, sweep, error);
    // Copied back even after a failure, so the caller's options may then hold values read before
    // the error. The seed count and oneTrack are dropped.
    o = sweep.race;
    return ok;
}

bool parseSimArgs(const std::vector<std::string>& args, SweepOptions& s, std::string& error) {
    SimOptions& o = s.race;
    int& sweep = s.seeds;
    // Only the flag's presence can tell this: track 0 is both the default and a track that can be
    // asked for.
    s.oneTrack = std::find(args.begin(), args.end(), "--track") != args.end();
    // --telemetry and --timing stand alone; every other flag comes with a value.
    std::vector<std::string> pairs;
    // With the flags that take no value removed, the rest lines up as flag and value: "--laps 2
    // --telemetry --seed 7" leaves two pairs.
    for (const std::string& a : args)
        if (a == "--telemetry")
            o.telemetry = true;
        else if (a == "--timing")
            o.timing = true;
        else
            pairs.push_back(a);
    // The number is read straight into the option and checked afterwards, so "--laps 21" is
    // refused but leaves 21 in o. The options are good to use only when parsing succeeds.
    const auto read = [&o, &sweep](std::string_view flag, const std::string& value) {
        if (flag == "--track") return readNumber(value, o.track) && o.track >= 0 && o.track <= 2;
        if (flag == "--cars") return readNumber(value, o.cars) && o.cars >= 1 && o.cars <= kSimMaxCars;
        if (flag == "--laps") return readNumber(value, o.laps) && o.laps >= 1 && o.laps <= 20;
        if (flag == "--player") return readPlayer(value, o.player);
        // Zero is refused here because a seed count of 0 means that no sweep was asked for.
        if (flag == "--sweep") return readNumber(value, sweep) && sweep >= 1 && sweep <= 1000;
        if (flag == "--look-ahead") return readTuning(value, o.tuning.lookAhead, 2.0f, 200.0f);
        if (flag == "--steering") return readTuning(value, o.tuning.steeringSensitivity, 0.0f, 1.0f);
        if (flag == "--accel") return readTuning(value, o.tuning.accelSensitivity, 0.0f, 1.0f);
        if (flag == "--brake") return readTuning(value, o.tuning.brakeSensitivity, 0.0f, 100.0f);
        // What is left is --seed. A flag added to the list below without its own line above would
        // be read as the seed.
        return readSeed(value, o.seed);
    };
    return readFlagPairs(pairs,
                         {"--track", "--cars", "--laps", "--seed", "--player", "--sweep", "--look-ahead",
                          "--steering", "--accel", "--brake"},
                         read, error);
}

int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The whole line is searched before anything is parsed, so a help flag wins even beside bad
    // arguments.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << kSimUsage << "\n" << kCareerSimUsage << "\n";
            return 0;
        }
    if (isCareerRun(args)) return runCareerSim(args, out, err);
    // The choice is made on the flag's presence alone, before its value is checked; a bad seed
    // count is then reported by the sweep's own parsing. The options type named here selects the
    // parseSimArgs overload that keeps the seed count.
    if (std::find(args.begin(), args.end(), "--sweep") != args.end())
        return runSimCommand<SweepOptions, SweepReport>(args, kSimUsage, parseSimArgs, runSweep, sweepJson, out,
                                                        err);
    // No --sweep is present by now, so the overload for a single race loses nothing by dropping
    // the sweep fields.
    return runSimCommand(args, kSimUsage, parseSimArgs, runRace, reportJson, out, err);
}

} // namespace tools
