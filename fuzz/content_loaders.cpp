// The content fuzzer's work: every loader over the bytes, and the promises of what each one accepts.
#include "fuzz/content_loaders.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/app/settings.hpp"
#include "engine/core/content_folder.hpp"
#include "engine/core/log.hpp"

#include "game/scenes/car_catalog.hpp"
#include "game/scenes/low_poly_city_layout.hpp"
#include "game/scenes/race_world_file.hpp"
#include "game/scenes/town_look.hpp"
#include "game/scenes/track_layout.hpp"
#include "game/scenes/track_sampling.hpp"
#include "game/shared/setting_keys.hpp"

namespace kestrune_fuzz {

namespace {

// A broken promise is a finding: say which and stop, so the fuzzer keeps the input.
void mustHold(bool holds, const char* what) {
    if (holds) return;
    // stderr is unbuffered, so the promise's name is out before abort ends the process; abort
    // itself runs no stream clean-up.
    std::fprintf(stderr, "content fuzz: broken promise: %s\n", what);
    std::abort();
}

// False for NaN as well as for both infinities. The range tests below lean on it where a bound is
// open: an infinite value would pass a plain "greater than zero".
bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every reader's refusal is one line that starts with the file's name.
void checkRefusal(const std::string& error, const std::string& file) {
    mustHold(!error.empty(), "a refusal says why");
    // Searching backwards from position 0 can only match at the very start, so "cars.json: no
    // cars" passes while "error in cars.json: no cars" does not.
    mustHold(error.rfind(file + ": ", 0) == 0, "a refusal names its file first");
    mustHold(error.find('\n') == std::string::npos, "a refusal is one line");
}

void checkCars(const std::string& text) {
    // The text is parsed from memory. The name is the one a refusal has to start with, so it must
    // stay the same as the one given to checkRefusal.
    const game::CarCatalog c = game::parseCarCatalog(text, "cars.json");
    if (!c.ok) {
        checkRefusal(c.error, "cars.json");
        // A caller that forgets to look at ok must not find a half-read list to work with.
        mustHold(c.cars.empty(), "a refused catalog has no cars");
        return;
    }
    mustHold(!c.cars.empty() && c.cars.size() <= 100, "a catalog's cars are counted");
    for (const game::CarModel& m : c.cars) {
        mustHold(!m.key.empty() && !m.name.empty(), "a car has a key and a name");
        // Both ends are exclusive on each axis: a side of 0 fails, and so does one of exactly
        // 1000, while 999.5 passes.
        mustHold(finite(m.bodySize) && m.bodySize.x > 0 && m.bodySize.y > 0 && m.bodySize.z > 0 &&
                     m.bodySize.x < 1000 && m.bodySize.y < 1000 && m.bodySize.z < 1000,
                 "a body is positive and below 1 km");
        // Wheels may sit on either side of the body's origin, so the size of each coordinate is
        // what counts. Here the limit is inclusive: -1000 passes, 1000.5 does not.
        for (const glm::vec3& w : m.wheelPositions)
            mustHold(finite(w) && glm::all(glm::lessThanEqual(glm::abs(w), glm::vec3(1000))),
                     "wheels are mounted near the body");
        mustHold(m.mass > 0 && m.mass <= 1e5f && m.torque > 0 && m.maxSpeed > 0 && m.wheelRadius > 0,
                 "a car's mass, torque, top speed and wheels are positive and bounded");
        // Equal slips are allowed, so a curve may have its two points at the same slip; only a
        // reversed pair breaks the promise.
        mustHold(m.forwardFriction.asymptoteSlip >= m.forwardFriction.extremumSlip &&
                     m.sidewaysFriction.asymptoteSlip >= m.sidewaysFriction.extremumSlip,
                 "a friction curve's asymptote comes after its extremum");
    }
}

// What the builder lays the road along: bounded in count, finite, evenly on from the start.
void checkSamples(const game::TrackLayout& layout) {
    // The spacing has a floor of half a unit: a layout asking for 0.1 is sampled at 0.5, one
    // asking for 2 stays at 2. Without the floor a tiny spacing would ask for a huge number of
    // samples.
    const std::vector<game::TrackSample> samples =
        game::sampleCentreLine(layout, std::max(layout.sampleSpacing, 0.5f));
    // This has to come before the next check, which reads samples[1] without looking at the size
    // again.
    mustHold(samples.size() >= 3 && samples.size() <= game::kMostTrackSamples,
             "a loop's samples are counted");
    mustHold(samples[1].distance > 0.0f, "an accepted loop has a length");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        mustHold(finite(samples[i].position) && finite(samples[i].forward), "samples are finite");
        // Strictly rising: two samples both at 12.5 abort, since a piece of road between them
        // would have no length to divide by. The first sample has no predecessor and is skipped.
        if (i > 0) mustHold(samples[i].distance > samples[i - 1].distance, "samples run on along the loop");
    }
}

void checkTrack(const std::string& text) {
    game::TrackLayout layout;
    std::string error;
    // The layout and the error are both filled by the call. The layout is looked at only after an
    // acceptance, the error only after a refusal.
    if (!game::parseTrackLayout(text, "track.json", layout, error)) {
        checkRefusal(error, "track.json");
        return;
    }
    mustHold(layout.points.size() >= 3 && layout.points.size() <= 1000, "a loop's points are counted");
    mustHold(layout.checkpoints >= 1 && layout.checkpoints <= 999, "checkpoints are counted");
    for (const game::TrackControlPoint& p : layout.points)
        mustHold(finite(p.position) && std::fabs(p.position.x) <= 10000 && std::fabs(p.position.y) <= 10000 &&
                     std::fabs(p.position.z) <= 10000 && p.width > 0 && p.width < 1000,
                 "points stand in the world and roads have a width");
    // Sampling comes last, so a bad control point is reported as such and not as a bad sample
    // worked out from it.
    checkSamples(layout);
}

void checkWorld(const std::string& text) {
    const std::string file = game::defaultRaceWorldPath();
    const game::RaceWorldFile w = game::parseRaceWorldFile(text, file);
    if (!w.ok) {
        // A circuit's own file may be the one refused: its line names that file instead.
        mustHold(!w.error.empty() && w.error.find('\n') == std::string::npos, "a refusal is one line");
        return;
    }
    // These are positions worked out from the accepted fields, not the fields themselves: values
    // that are each in range could still combine into a slot far away. Sixteen slots are tried, 0
    // to 15; height only has to be finite.
    for (int slot = 0; slot < 16; ++slot) {
        const glm::vec3 p = game::gridSlotPosition(w, slot);
        mustHold(finite(p) && std::fabs(p.x) < 1000 && std::fabs(p.z) < 20000,
                 "the grid stays near the line");
    }
    mustHold(w.rowSpacing > 0 && w.brakeLength > 0 && w.brakeHeight > 0,
             "grid rows and brake zones have a size");
}

void checkTown(const std::string& text) {
    // The town's layout and its look are read under the same file name by two separate readers.
    // One may refuse a text that the other accepts, so neither check relies on the other's
    // verdict.
    const game::CityLayout c = game::parseCityLayout(text, "low_poly_city.json");
    if (!c.ok) {
        checkRefusal(c.error, "low_poly_city.json");
        return;
    }
    mustHold(!c.streets.empty() && c.streets.size() <= 32, "streets are counted");
    for (const game::CityStreet& s : c.streets) {
        // Two points are the least that give a street a direction and a length.
        mustHold(s.points.size() >= 2 && s.points.size() <= 32 && s.width > 0,
                 "a street has points and a width");
        for (const glm::vec3& p : s.points) mustHold(finite(p), "street points are finite");
    }
    mustHold(!c.checkpoints.empty() && c.checkpoints.size() <= 999, "the town's checkpoints are counted");
    mustHold(finite(c.spawnPosition), "the spawn is finite");
}

void checkLook(const std::string& text) {
    const game::TownLook l = game::parseTownLook(text, "low_poly_city.json");
    if (!l.ok) {
        checkRefusal(l.error, "low_poly_city.json");
        return;
    }
    const game::BuildingRules& b = l.buildings;
    // The chain of comparisons also fixes the order: 3 to 8 floors passes, 8 to 3 fails, and so
    // does a lowest count of 0.
    mustHold(b.fewestFloors >= 1 && b.fewestFloors <= b.mostFloors && b.mostFloors <= 100 &&
                 b.fewestTowerFloors <= b.mostTowerFloors && b.mostTowerFloors <= 100,
             "floors are counted, fewest first");
    // A step of zero would never reach the end of a street, and a very small one would fill it
    // with countless objects.
    mustHold(b.width.x >= 1.0f && l.furniture.lampSpacing >= 1.0f && l.furniture.treeSpacing.x >= 1.0f &&
                 l.furniture.parkArea >= 1.0f,
             "scenery steps along the streets by a metre or more");
    mustHold(!l.palette.walls.empty() && !l.palette.leaves.empty(),
             "buildings and trees have colours to draw");
}

// The settings reader takes paths: the bytes go to a file of this process's own.
const std::string& settingsScratch() {
    // Built once, on the first call, and the same for the rest of the run. The process id keeps
    // fuzzers running side by side from overwriting each other's bytes.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("kestrune-fuzz-settings-" + std::to_string(getpid()) + ".json"))
                                        .string();
    return path;
}

// As the user's file over the shipped defaults, and as the defaults themselves: every value kept passes its
// kind's check, and every problem is one warning line.
void checkSettings(const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadSettings opens it. Truncating matters because the file is reused: a short
    // input would otherwise keep the tail of a longer one.
    std::ofstream(settingsScratch(), std::ios::binary | std::ios::trunc) << text;
    const std::string shipped = engine::contentFile("settings.json");
    for (const auto& [defaults, user] :
         {std::pair{shipped, settingsScratch()}, std::pair{settingsScratch(), std::string()}}) {
        // A new log and sink for each round, so warnings from the first pairing are not counted
        // against the second.
        engine::Log log;
        auto sink = std::make_shared<engine::MemorySink>();
        log.addSink(sink);
        const engine::Settings s = engine::loadSettings(game::settings::schema, defaults, user, log);
        // Walks the schema's keys, not those in the file, so a setting the bytes never mention is
        // checked too. An empty expectation means that the value passes.
        for (const engine::SettingRule& rule : game::settings::schema)
            mustHold(engine::settingExpectation(rule.kind, s.get(rule.key)).empty(),
                     "a kept setting passes its check");
        for (const engine::MemorySink::Entry& e : sink->entries())
            mustHold(e.line.rfind("settings: ", 0) == 0 && e.line.find('\n') == std::string::npos,
                     "a settings problem is one line");
    }
}

} // namespace

void readAsEveryContentFile(std::string_view bytes) {
    // One copy serves all six checks, which take a std::string. A refusal by one reader does not
    // end the run: the rest still see the same bytes.
    const std::string text(bytes);
    checkCars(text);
    checkWorld(text);
    checkTrack(text);
    checkTown(text);
    checkLook(text);
    checkSettings(text);
}

std::vector<std::string> contentSeedFiles(const std::string& sourceTree) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    // The listing below does not go into subfolders, so content/tracks has to be named beside
    // content.
    for (const char* folder : {"content", "content/tracks", "tests/game/scenes/refused_content"}) {
        std::error_code ec;
        // With the error code given, a folder that cannot be opened yields an empty listing
        // instead of an exception, and the other folders still give their seeds.
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(sourceTree) / folder, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    }
    // Directory order is up to the file system; sorting gives the same list on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace kestrune_fuzz
