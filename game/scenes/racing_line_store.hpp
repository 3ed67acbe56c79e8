// Racing lines worked out ahead and kept in content beside the tracks, each under a key of the exact points
// and margin it was worked out for, so that a race starts without settling its line again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/track_sampling.hpp"

namespace game {

struct RaceWorldFile;

struct StoredRacingLine {
    std::string track;         // the track's name, for people reading the file
    std::uint64_t key = 0;     // racingLineKey of the points and margin
    std::vector<float> offsets; // metres, as racingLineOffsets gives them
};

// A hash of every bit the line depends on: each point's place, direction and width, the margin, and the
// version of the way the line is worked out. Points that differ by a single bit give another key.
std::uint64_t racingLineKey(const std::vector<TrackSample>& points, float margin);

// The offsets kept in the file at `path` under `key`, when it holds `count` of them; nothing when there is
// no such file or entry, or the file cannot be read (the caller works the line out instead).
std::optional<std::vector<float>> storedRacingLine(const std::string& path, std::uint64_t key,
                                                   std::size_t count);

// The file's text for these lines; every offset is written so that it reads back to the same float.
std::string racingLinesText(const std::vector<StoredRacingLine>& lines);

// content/tracks/racing_lines.json in the content folder the game was started with.
std::string defaultRacingLinesPath();

// The racing line of every track of the world that has one, as worked out now; empty with `error` set when a
// track's loop cannot be built.
std::vector<StoredRacingLine> workedOutRacingLines(const RaceWorldFile& world, std::string& error);

// The stored line for these points when the file at `path` has it, otherwise racingLineOffsets.
std::vector<float> racingLineFor(const std::vector<TrackSample>& points, float margin, const std::string& path);

} // namespace game
