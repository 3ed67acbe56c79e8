// How each line of the simulator's command runs: its arguments read (or refused with its usage), the run
// under the stop signals, then the run's reason for failing or its one JSON line.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/arg_checks.hpp"
#include "engine/app/stop_signals.hpp"

namespace tools {

// The whole text as a number of T, nothing else.
template <class T> bool readNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// A seed as the game reads one (both take the same seeds); false, and `seed` kept, for anything else.
inline bool readSeed(std::string_view text, std::uint64_t& seed) {
    const std::optional<std::uint64_t> read = engine::parseSeed(text);
    seed = read.value_or(seed);
    return read.has_value();
}

// Reads "--flag value" pairs: each flag must be one of `flags` and come with a value, which
// `read(flag, value)` judges; the first problem is worded in `error`.
template <class Read>
bool readFlagPairs(const std::vector<std::string>& args, std::initializer_list<std::string_view> flags, Read read,
                   std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (std::find(flags.begin(), flags.end(), flag) == flags.end()) {
            error = "unknown argument \"" + flag + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (!read(std::string_view(flag), value)) {
            error = flag + " cannot be \"" + value + "\"";
            return false;
        }
    }
    return true;
}

// 0 with the line on `out`; 2 with the usage for bad arguments, 1 with the reason for a refused run, or
// the signal's exit code when a stop signal ended it.
template <class Options, class Report>
int runSimCommand(const std::vector<std::string>& args, const char* usage,
                  bool (*parse)(const std::vector<std::string>&, Options&, std::string&),
                  Report (*run)(const Options&), std::string (*json)(const Report&), std::ostream& out,
                  std::ostream& err) {
    Options options;
    std::string error;
    if (!parse(args, options, error)) {
        err << usage << "\nerror: " << error << "\n";
        return 2;
    }
    engine::StopSignals signals;
    const Report report = run(options);
    if (const int signal = engine::stopSignal()) {
        err << "kestrune sim: stopped by " << engine::stopSignalName(signal) << "\n";
        return engine::stoppedExitCode(signal);
    }
    if (!report.ok) {
        err << "kestrune sim: " << report.error << "\n";
        return 1;
    }
    out << json(report) << "\n";
    return 0;
}

} // namespace tools
