// `kestrune sim`: the command line of the race simulator and its one JSON line.
#include <charconv>
#include <ostream>
#include <string_view>

#include "engine/app/arg_checks.hpp"
#include "engine/app/stop_signals.hpp"
#include "tools/sim/career_sim.hpp"
#include "tools/sim/race_sim.hpp"

namespace tools {

const char* const kSimUsage =
    "usage: kestrune sim [--track 0|1|2] [--cars N] [--laps L] [--seed S]\n"
    "  a headless race of computer cars (N from 1 to 16, default 4; L from 1 to 20, default 1); prints one\n"
    "  JSON line. The same arguments give the same line on the same build, except wall_seconds, the time\n"
    "  the run took, which varies by nature.";

namespace {

template <class T> bool readNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

bool parseSimArgs(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag != "--track" && flag != "--cars" && flag != "--laps" && flag != "--seed") {
            error = "unknown argument \"" + flag + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        bool good = false;
        if (flag == "--track") good = readNumber(value, o.track) && o.track >= 0 && o.track <= 2;
        if (flag == "--cars") good = readNumber(value, o.cars) && o.cars >= 1 && o.cars <= kSimMaxCars;
        if (flag == "--laps") good = readNumber(value, o.laps) && o.laps >= 1 && o.laps <= 20;
        if (flag == "--seed") {
            const auto seed = engine::parseSeed(value); // the game's own reading: both take the same seeds
            good = seed.has_value();
            o.seed = seed.value_or(o.seed);
        }
        if (!good) {
            error = flag + " cannot be \"" + value + "\"";
            return false;
        }
    }
    return true;
}

int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            out << kSimUsage << "\n" << kCareerSimUsage << "\n";
            return 0;
        }
    if (isCareerRun(args)) return runCareerSim(args, out, err);
    SimOptions options;
    std::string error;
    if (!parseSimArgs(args, options, error)) {
        err << kSimUsage << "\nerror: " << error << "\n";
        return 2;
    }
    engine::StopSignals signals;
    const SimReport report = runRace(options);
    if (const int signal = engine::stopSignal()) {
        err << "kestrune sim: stopped by " << engine::stopSignalName(signal) << "\n";
        return engine::stoppedExitCode(signal);
    }
    if (!report.ok) {
        err << "kestrune sim: " << report.error << "\n";
        return 1;
    }
    out << reportJson(report) << "\n";
    return 0;
}

} // namespace tools
