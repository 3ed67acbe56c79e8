// Checks of command-line numbers with readable refusals, shared by the game's options and `sim`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace engine {

// A seed is a whole number from 0 to 2^64 - 1 written in decimal digits only: no sign, so that "-1" is
// refused everywhere rather than wrapping around in one place and failing in another.
std::optional<std::uint64_t> parseSeed(std::string_view text);
// "-1 is not a whole number from 0 to 18446744073709551615"
std::string seedError(std::string_view text);

// A finite number from `min` to `max` (NaN and infinities refused), described by `what` in the refusal:
// finiteNumber(0, max, true, "a number of seconds") refuses with "nan is not a number of seconds above 0".
CLI::Validator finiteNumber(double min, double max, bool minExcluded, std::string what);
// A whole number from `min` to `max` in decimal digits: "0 is not a whole number of frames from 1".
CLI::Validator wholeNumber(long long min, long long max, std::string what);
CLI::Validator seedNumber();

// A double as a person writes it: "0.0001", "1", "1e+06", never 300 digits.
std::string readableNumber(double value);

} // namespace engine
