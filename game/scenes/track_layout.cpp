// Reading a track file: every setting and control point checked against its range, the loop's length too.
#include "game/scenes/track_layout.hpp"

#include <cstdio>
#include <optional>

#include "engine/data/json_reader.hpp"
#include "game/scenes/content_ranges.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using engine::NumberRange;
using nlohmann::json;
using namespace ranges;

namespace {

constexpr std::size_t kFewestPoints = 3;
constexpr std::size_t kMostPoints = 1000;
// A loop the cars can go round, short enough that its road, walls and waypoints stay a bounded number of
// pieces (the longest real circuits are about 25 km).
constexpr double kShortestLoop = 10.0;   // metres
constexpr double kLongestLoop = 50000.0; // metres
// Below the builder's floors the pieces would only be more numerous, not better.
constexpr NumberRange kSampleSpacing = NumberRange::fromBelow(0.5, 1000.0);   // metres
constexpr NumberRange kWaypointSpacing = NumberRange::fromBelow(2.0, 1000.0); // metres
constexpr NumberRange kBanking{-90.0, 90.0, true, true};                      // degrees
constexpr NumberRange kCheckpoints = NumberRange::between(1, 999);
constexpr NumberRange kGridSlots = NumberRange::between(1, 64);
constexpr NumberRange kFriction = NumberRange::between(0.0, 10.0);     // Coulomb coefficient
constexpr NumberRange kSteering = NumberRange::between(0.0, 1.0);      // steer input per degree
constexpr NumberRange kBrakeGrowth = NumberRange::between(0.0, 100.0); // per speed over top speed
constexpr NumberRange kLookAhead = NumberRange::between(2.0, 200.0);   // metres

// The computer drivers' tuning; a field left out keeps the driver's own.
void readDrivers(JsonObject& top, TrackLayout& t) {
    std::optional<JsonObject> ai = top.object("ai", Need::Optional);
    if (!ai) return;
    auto read = [&](const char* field, std::optional<float>& out, NumberRange range) {
        float v = 0.0f;
        if (ai->number(field, v, range, Need::Optional)) out = v;
    };
    read("steeringSensitivity", t.ai.steeringSensitivity, kSteering);
    read("accelSensitivity", t.ai.accelSensitivity, kFraction);
    read("brakeSensitivity", t.ai.brakeSensitivity, kBrakeGrowth);
    read("lookAhead", t.ai.lookAhead, kLookAhead);
}

void readSettings(JsonObject& top, TrackLayout& t) {
    top.text("name", t.name, Need::Optional);
    top.integer("checkpoints", t.checkpoints, kCheckpoints, Need::Optional);
    top.integer("gridSlots", t.gridSlots, kGridSlots, Need::Optional);
    top.number("sampleSpacing", t.sampleSpacing, kSampleSpacing, Need::Optional);
    top.number("waypointSpacing", t.waypointSpacing, kWaypointSpacing, Need::Optional);
    top.number("barrierHeight", t.barrierHeight, kSize, Need::Optional);
    top.number("barrierThickness", t.barrierThickness, kSize, Need::Optional);
    top.number("barrierFriction", t.barrierFriction, kFriction, Need::Optional);
    top.number("barrierBounciness", t.barrierBounciness, kFraction, Need::Optional);
    if (std::optional<JsonObject> line = top.object("racingLine", Need::Optional)) {
        t.racingLine = true;
        line->number("margin", t.racingLineMargin, kDistance, Need::Optional);
    }
    readDrivers(top, t);
    top.number("gridRowSpacing", t.gridRowSpacing, kSize, Need::Optional);
    top.number("gridFirstRow", t.gridFirstRow, kDistance, Need::Optional);
    top.flag("ground", t.ground, Need::Optional);
}

void readPoints(JsonObject& top, TrackLayout& t) {
    const json* points = top.list("points", Need::Required, kFewestPoints, kMostPoints);
    for (std::size_t i = 0; points && i < points->size(); ++i) {
        std::optional<JsonObject> p = top.entry(*points, "points", i, "point " + std::to_string(i));
        if (!p) return;
        TrackControlPoint cp;
        p->vec3("position", cp.position, kCoordinate);
        p->number("width", cp.width, kSize, Need::Optional);
        p->number("banking", cp.banking, kBanking, Need::Optional);
        t.points.push_back(cp);
    }
    if (!top.file().ok()) return;
    // The smoothed road passes through every point, so it is at least as long as the straight legs.
    double length = 0.0;
    for (std::size_t i = 0; i < t.points.size(); ++i)
        length += glm::distance(glm::dvec3(t.points[i].position),
                                glm::dvec3(t.points[(i + 1) % t.points.size()].position));
    if (length < kShortestLoop || length > kLongestLoop) {
        char what[96];
        std::snprintf(what, sizeof(what), "must make a loop between %g and %g m long, not %.6g m",
                      kShortestLoop, kLongestLoop, length);
        top.fail("points", what);
    }
}

// The file's problem, if any, is already in `file` when the text did not parse.
bool readTrackLayout(engine::JsonFile& file, const json& doc, TrackLayout& out, std::string& error) {
    if (file.ok() && !doc.is_object()) file.failFile("must hold an object with the loop's \"points\"");
    TrackLayout t;
    if (file.ok()) {
        JsonObject top(file, doc);
        readSettings(top, t);
        readPoints(top, t);
    }
    if (!file.ok()) {
        error = file.error();
        return false;
    }
    out = std::move(t);
    return true;
}

} // namespace

bool parseTrackLayout(std::string_view text, const std::string& fileName, TrackLayout& out,
                      std::string& error) {
    return engine::readJsonText(text, fileName, [&](engine::JsonFile& file, const json& doc) {
        return readTrackLayout(file, doc, out, error);
    });
}

bool loadTrackLayout(const std::string& path, TrackLayout& out, std::string& error) {
    return engine::readJsonFile(path, [&](engine::JsonFile& file, const json& doc) {
        return readTrackLayout(file, doc, out, error);
    });
}

} // namespace game
