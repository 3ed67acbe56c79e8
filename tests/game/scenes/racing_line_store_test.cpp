// Stored racing lines: the content file holds every quick-race track's line exactly as it is worked out now,
// a line is only taken for the very points it was worked out for, and a damaged file is worked around.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <unistd.h>

#include "game/scenes/race_world_file.hpp"
#include "game/scenes/racing_line.hpp"
#include "game/scenes/racing_line_store.hpp"
#include "game/scenes/track_builder.hpp"

namespace fs = std::filesystem;

namespace {

// Tests the stored racing lines from three sides: the content file against a fresh calculation,
// the text form written and read back, and the choice between a stored line and a new one. A line
// is found by a key made from the track's points and margin, together with its count; when nothing
// fits, racingLineFor works the line out instead. The helpers supply a made-up track and temporary
// files, whose names carry the process id so that test processes running side by side do not
// overwrite each other.
std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = (fs::temp_directory_path() / ("kestrune_" + std::to_string(::getpid()) + name)).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Forty points on an ellipse, 9 degrees apart; the last is one step short of the first, so no
// point is doubled where the loop closes.
std::vector<game::TrackSample> somePoints() {
    std::vector<game::TrackSample> points(40);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points.size());
        points[i].position = {100.0f * std::cos(a), 0.0f, 60.0f * std::sin(a)};
        // The derivative of the position, scaled to length 1: at i = 0 the point is (100, 0, 0)
        // heading +z, and at i = 10 it is (0, 0, 60) heading -x.
        points[i].forward = glm::normalize(glm::vec3(-100.0f * std::sin(a), 0.0f, 60.0f * std::cos(a)));
        points[i].width = 14.0f;
    }
    return points;
}

} // namespace

TEST(StoredRacingLines, ContentHoldsEveryTracksLineAsWorkedOutNow) {
    const game::RaceWorldFile world = game::loadRaceWorldFile(game::defaultRaceWorldPath());
    ASSERT_TRUE(world.ok) << world.error;
    std::string error;
    const std::vector<game::StoredRacingLine> lines = game::workedOutRacingLines(world, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(lines.size(), 3u); // the three quick-race tracks
    for (const game::StoredRacingLine& line : lines) {
        // A track whose points or margin changed has a new key and finds nothing here; a change in
        // the calculation alone keeps the key and shows up in the comparison below.
        const auto stored = game::storedRacingLine(game::defaultRacingLinesPath(), line.key, line.offsets.size());
        ASSERT_TRUE(stored) << line.track << ": content/tracks/racing_lines.json has no line for this track "
                            << "as it is now; run `kestrune racing-lines` and commit the file";
        EXPECT_EQ(*stored, line.offsets)
            << line.track << ": the stored line differs from the one worked out now; run `kestrune "
            << "racing-lines` (and raise kRacingLineVersion when the way it is worked out changed)";
    }
}

TEST(StoredRacingLines, EveryFloatReadsBackBitForBit) {
    // Includes negative zero and the smallest positive float, which a rounded decimal form would
    // lose. 16777217 has no float of its own and is already 16777216 here.
    const std::vector<float> awkward = {0.0f, -0.0f, 1e-7f, -4.5f, 0.1f, 3.14159274f, 123456.789f,
                                        std::numeric_limits<float>::denorm_min(), -1.17549435e-38f, 16777217.0f};
    // The key has a leading zero digit and is larger than 2^53, so dropping the zero or passing it
    // through a double would change it.
    game::StoredRacingLine line{"Awkward", 0x0123456789abcdefull, awkward};
    const std::string path = writeFile("lines.json", game::racingLinesText({line}));
    const auto back = game::storedRacingLine(path, line.key, awkward.size());
    ASSERT_TRUE(back);
    for (std::size_t i = 0; i < awkward.size(); ++i)
        EXPECT_EQ(std::signbit((*back)[i]), std::signbit(awkward[i])) << i;
    EXPECT_EQ(*back, awkward);
    fs::remove(path);
}

TEST(StoredRacingLines, ALineIsTakenOnlyForItsOwnPointsAndMargin) {
    const std::vector<game::TrackSample> points = somePoints();
    const std::uint64_t key = game::racingLineKey(points, 3.0f);
    std::vector<game::TrackSample> wider = points;
    // The smallest possible step, so a key made from rounded values would not notice it.
    wider[17].width = std::nextafter(wider[17].width, 100.0f); // one bit
    std::vector<game::TrackSample> moved = points;
    moved[3].position.y = std::nextafter(moved[3].position.y, 1.0f);
    EXPECT_NE(game::racingLineKey(wider, 3.0f), key);
    EXPECT_NE(game::racingLineKey(moved, 3.0f), key);
    EXPECT_NE(game::racingLineKey(points, 3.5f), key);
    EXPECT_NE(game::racingLineKey(std::vector<game::TrackSample>(points.begin(), points.end() - 1), 3.0f), key);

    // A made-up line under the points' key is what racingLineFor lays; other points get their own.
    const std::vector<float> madeUp(points.size(), 1.25f);
    const std::string path = writeFile("own.json", game::racingLinesText({{"Loop", key, madeUp}}));
    // No calculation is expected to give 1.25 all the way round, so getting it back shows the file
    // was used.
    EXPECT_EQ(game::racingLineFor(points, 3.0f, path), madeUp);
    EXPECT_EQ(game::racingLineFor(wider, 3.0f, path), game::racingLineOffsets(wider, 3.0f));
    EXPECT_FALSE(game::storedRacingLine(path, key, points.size() + 1)); // another count is not this line
    fs::remove(path);
}

TEST(StoredRacingLines, AMissingOrDamagedFileMeansTheLineIsWorkedOut) {
    const std::vector<game::TrackSample> points = somePoints();
    const std::uint64_t key = game::racingLineKey(points, 3.0f);
    const std::string whole = game::racingLinesText({{"Loop", key, std::vector<float>(points.size(), 2.0f)}});
    // Half of the text, as a write that was broken off would leave it.
    const std::string cut = whole.substr(0, whole.size() / 2);
    std::string garbled = whole;
    // The offsets are written as "2, 2, ..."; three characters past the match is the second 2,
    // which gives "2, x".
    garbled[garbled.find("2, 2") + 3] = 'x';
    const std::vector<float> worked = game::racingLineOffsets(points, 3.0f);
    for (const std::string& text : {cut, garbled, std::string("not json at all")}) {
        const std::string path = writeFile("bad.json", text);
        EXPECT_FALSE(game::storedRacingLine(path, key, points.size())) << text;
        // The file's line is all 2s, so equality with the calculated line shows that nothing was
        // taken from the damaged text.
        EXPECT_EQ(game::racingLineFor(points, 3.0f, path), worked);
        fs::remove(path);
    }
    EXPECT_EQ(game::racingLineFor(points, 3.0f, "/nonexistent/racing_lines.json"), worked);
}
