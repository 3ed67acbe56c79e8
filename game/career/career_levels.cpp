// The level clock's and the distance display's texts, built in place: both are written every frame.
#include "game/career/career_levels.hpp"

#include <cmath>
#include <cstdio>

namespace game::career {

namespace {

// "<sign><at least two integer digits>.<decimals>", the sign only when the value does not round to zero.
std::string_view format(float value, int decimals, const char* unit, char (&buffer)[24]) {
    const double scale = decimals == 2 ? 100.0 : 10.0;
    const double rounded = std::round(std::fabs(static_cast<double>(value)) * scale) / scale;
    const bool negative = value < 0.0f && rounded > 0.0;
    const int width = 3 + decimals; // two digits, the point, the decimals
    const int n = std::snprintf(buffer, sizeof(buffer), "%s%0*.*f%s", negative ? "-" : "", width, decimals,
                                rounded, unit);
    if (n < 0) return {};
    return std::string_view(buffer, static_cast<std::size_t>(n) < sizeof(buffer) ? static_cast<std::size_t>(n)
                                                                                  : sizeof(buffer) - 1);
}

} // namespace

std::string_view formatLevelTime(float seconds, char (&buffer)[24]) {
    return format(seconds, 2, "", buffer);
}

std::string_view formatDistance(float metres, char (&buffer)[24]) {
    return format(metres, 1, " m", buffer);
}

} // namespace game::career
