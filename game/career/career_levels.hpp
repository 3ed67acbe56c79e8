// The career's ten levels as every career screen counts them: level numbers, rewards, tracks, start points,
// and the texts of the level clock and the distance display.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::career {

inline constexpr int levelCount = 10;

// n is the 0-based level number "OpenLevel" holds (0 = level 1).
constexpr bool isLevel(int n) {
    return n >= 0 && n < levelCount;
}

// Coins a pass of level n pays: 1000 x (level + 2), 3000 for level 1 up to 12000 for level 10.
constexpr std::int32_t reward(int n) {
    return 1000 * (n + 1 + 2);
}

// The layout a level is driven on: track 0 for levels 1, 3, 5 ..., track 1 for levels 2, 4, 6 ...
constexpr int trackOf(int n) {
    return n % 2;
}

// The start point (0 = the first, 1 = the second): levels 2, 3, 6 and 8 start at the second. It does not
// follow the track.
constexpr int spawnOf(int n) {
    return n == 1 || n == 2 || n == 5 || n == 7 ? 1 : 0;
}

// The time limits in seconds when the scene sets none: 20, 30 ... 100, and 120 for level 10.
constexpr float defaultTimeLimit(int n) {
    return n == levelCount - 1 ? 120.0f : 20.0f + 10.0f * static_cast<float>(n);
}

// Seconds as the level clock shows them: at least two integer digits and two decimals ("09.35", "120.00",
// "-00.01"). Writes into `buffer` and returns the text in it.
std::string_view formatLevelTime(float seconds, char (&buffer)[24]);

// Metres as the distance display shows them: "07.4 m", "152.0 m".
std::string_view formatDistance(float metres, char (&buffer)[24]);

} // namespace game::career
