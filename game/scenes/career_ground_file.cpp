// Reading the career ground: tracks, start points and level routes, each field checked with its range.
#include "game/scenes/career_ground_file.hpp"

#include <optional>

#include "engine/data/json_reader.hpp"
#include "engine/data/text_file.hpp"
#include "game/scenes/content_file.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using engine::NumberRange;
using nlohmann::json;

namespace {

// Turns the career's JSON text into a CareerGroundFile, checking counts, ranges and order on the
// way. loadCareerGroundFile reads the text and hands it to parseCareerGroundFile, which runs one
// reader each for the tracks, start points and levels. The readers return nothing: they report
// problems to the shared JsonFile and stop early, and its state becomes the result's `ok` and
// `error` at the end. Callers must therefore check `ok` before using the rest, since a failed file
// can leave it half filled.
constexpr float kLongestRoute = 20000.0f; // metres: far beyond any level's time at any car's speed

// Keeps the trailing slash so a file name can be appended directly: "a/b.json" gives "a/", and a
// bare "b.json" gives an empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void readTracks(JsonObject& top, const std::string& fileName, CareerGroundFile& out) {
    const json* tracks = top.list("tracks");
    if (!tracks) return;
    // The exact count matters because the loop and the two-track ground built from this use
    // indices 0 and 1 directly.
    if (tracks->size() != 2) return top.fail("tracks", "must list exactly 2 layouts, not " +
                                                           std::to_string(tracks->size()));
    for (std::size_t i = 0; i < 2; ++i) {
        std::optional<JsonObject> t = top.entry(*tracks, "tracks", i, "track " + std::to_string(i));
        if (!t) return;
        std::string file;
        if (!t->text("file", file)) return;
        t->text("scenery", out.scenery[i], Need::Optional);
        std::string error;
        // Layout paths are relative to the career file's own folder, not the working directory.
        // The loader's message gets the track's index in front, so the reader knows which entry
        // failed.
        if (!loadTrackLayout(folderOf(fileName) + file, out.tracks[i], error))
            return top.file().failFile("track " + std::to_string(i) + ": " + error);
    }
}

void readStartPoints(JsonObject& top, CareerGroundFile& out) {
    const json* points = top.list("startPoints");
    if (!points) return;
    if (points->size() != 2)
        return top.fail("startPoints", "must list exactly 2 start points, not " + std::to_string(points->size()));
    for (std::size_t i = 0; i < 2; ++i) {
        std::optional<JsonObject> p =
            top.entry(*points, "startPoints", i, "start point " + std::to_string(i + 1));
        if (!p) return;
        p->vec3("position", out.startPoints[i].position);
        // Degrees about the vertical axis: buildCareerGround passes it as the Y angle of the start
        // point's rotation.
        p->number("heading", out.startPoints[i].heading, NumberRange::between(-360.0, 360.0));
    }
}

void readLevel(JsonObject& level, CareerLevelRoute& out) {
    level.number("time", out.time, NumberRange::between(1.0, 600.0));
    level.text("title", out.title, Need::Optional);
    // Read before the checkpoints, because each of them is checked against it.
    level.number("finish", out.finish, NumberRange::between(1.0, kLongestRoute));
    level.number("markerSpacing", out.markerSpacing, NumberRange::between(5.0, 500.0), Need::Optional);
    const json* cps = level.list("checkpoints", Need::Required, 1);
    // Stops if anything in the file has failed so far, as `finish` may then be unusable and the
    // checks below would report misleading problems.
    if (!cps || !level.file().ok()) return;
    // Starts below zero so that a first checkpoint at exactly 0 passes the "beyond the one before"
    // check.
    float last = -1.0f;
    for (std::size_t k = 0; k < cps->size(); ++k) {
        const json& v = (*cps)[k];
        const std::string field = "checkpoints[" + std::to_string(k) + "]";
        if (!v.is_number()) return level.expected(field, "a distance in metres", v);
        const float d = v.get<float>();
        // With a finish of 1000, the list 0, 400, 900 passes; 1000 is refused here because a
        // checkpoint must lie before the finish, and a second 400 is refused by the next check
        // because distances must strictly rise.
        if (d < 0.0f || d >= out.finish) return level.expected(field, "between 0 and the finish", v);
        if (d <= last) return level.expected(field, "beyond the checkpoint before it", v);
        out.checkpoints.push_back(d);
        last = d;
    }
}

void readLevels(JsonObject& top, CareerGroundFile& out) {
    const json* levels = top.list("levels");
    if (!levels) return;
    if (levels->size() != career::levelCount)
        return top.fail("levels", "must list exactly 10 levels, not " + std::to_string(levels->size()));
    for (std::size_t i = 0; i < career::levelCount; ++i) {
        std::optional<JsonObject> level = top.entry(*levels, "levels", i, "level " + std::to_string(i + 1));
        if (!level) return;
        readLevel(*level, out.levels[i]);
        // An absent or empty title gets the level's number counted from 1, so index 2 becomes
        // "Level 3".
        if (out.levels[i].title.empty()) out.levels[i].title = "Level " + std::to_string(i + 1);
    }
}

void readCareerGround(engine::JsonFile& file, const json& doc, CareerGroundFile& out) {
    if (!doc.is_object()) file.failFile("must hold an object with the career's tracks and levels");
    JsonObject top(file, doc);
    readTracks(top, file.name(), out);
    readStartPoints(top, out);
    top.number("checkpointLift", out.checkpointLift, NumberRange::between(0.0, 5.0), Need::Optional);
    top.number("waypointSpacing", out.waypointSpacing, NumberRange::between(2.0, 50.0), Need::Optional);
    top.number("groundY", out.groundY, NumberRange::any(), Need::Optional);
    // Without this section the look-ahead keeps the value CareerGroundFile starts with.
    if (std::optional<JsonObject> driver = top.section("computerDriver", Need::Optional))
        driver->number("lookAhead", out.computerLookAhead, NumberRange::between(2.0, 200.0), Need::Optional);
    readLevels(top, out);
}

} // namespace

// Works on text alone, but the track layouts are still loaded from disk, from the folder in
// fileName. The name is kept in the result because buildCareerGround puts it in front of its own
// errors.
CareerGroundFile parseCareerGroundFile(std::string_view text, const std::string& fileName) {
    engine::JsonFile file(fileName);
    json doc;
    CareerGroundFile out;
    out.name = fileName;
    // A file that did not parse reads as nothing, and its problem is the result's.
    if (file.parse(text, doc)) readCareerGround(file, doc, out);
    out.error = file.error();
    out.ok = file.ok();
    return out;
}

CareerGroundFile loadCareerGroundFile(const std::string& path) {
    CareerGroundFile unread;
    const std::optional<std::string> text = engine::readTextFile(path, unread.error);
    // A file that can't be read gives an otherwise untouched result carrying the read error.
    if (!text) return unread;
    return parseCareerGroundFile(*text, path);
}

std::string defaultCareerGroundPath() {
    return contentPath("career/career_ground.json");
}

} // namespace game
