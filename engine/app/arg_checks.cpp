// Number checks for the command line.
#include "engine/app/arg_checks.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

// Succeeds only if the number uses up the whole text: "12x" stops early and fails, as do leading
// spaces, and a value too large for T gives an error code.
template <class T> bool readWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string shownText(std::string_view text) {
    return text.empty() ? "\"\"" : std::string(text);
}

} // namespace

std::optional<std::uint64_t> parseSeed(std::string_view text) {
    std::uint64_t value = 0;
    // Signs are refused outright, so "-1" cannot pass as a seed.
    if (text.empty() || text.front() == '+' || text.front() == '-' || !readWhole(text, value))
        return std::nullopt;
    return value;
}

std::string seedError(std::string_view text) {
    return shownText(text) + " is not a whole number from 0 to " +
           std::to_string(std::numeric_limits<std::uint64_t>::max());
}

// %g keeps six significant digits, so 1234567 reads 1.23457e+06. That affects messages only; the
// checks compare the exact limits.
std::string readableNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

CLI::Validator finiteNumber(double min, double max, bool minExcluded, std::string what) {
    std::string range = minExcluded ? "above " + readableNumber(min) : "from " + readableNumber(min);
    // A max equal to the type's largest value means no upper limit and is left out of the text.
    // Limits 0 and 1 read "from 0 to 1", or "above 0 up to 1" when the minimum is excluded.
    if (max < std::numeric_limits<double>::max())
        range += (minExcluded ? " up to " : " to ") + readableNumber(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            const char* first = text.data();
            auto [end, ec] = std::from_chars(first, first + text.size(), value);
            const bool number = !text.empty() && ec == std::errc() && end == first + text.size();
            // from_chars also accepts "inf" and "nan", hence the isfinite test.
            if (number && std::isfinite(value) && (minExcluded ? value > min : value >= min) && value <= max)
                return "";
            return shownText(text) + " is not " + what + " " + range;
        },
        what + " " + range);
}

CLI::Validator wholeNumber(long long min, long long max, std::string what) {
    std::string range = "from " + std::to_string(min);
    if (max < std::numeric_limits<long long>::max()) range += " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            // The parse comes first, so an overflowing number is refused before the limits are
            // compared.
            if (readWhole(std::string_view(text), value) && value >= min && value <= max) return "";
            return shownText(text) + " is not " + what + " " + range;
        },
        what + " " + range);
}

CLI::Validator seedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return parseSeed(text) ? "" : seedError(text); },
        "seed from 0 to 2^64-1");
}

} // namespace engine
