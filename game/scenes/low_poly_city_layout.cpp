// Reading the town layout: ground, streets, ramp, brake zone, checkpoints and spawn, each field checked.
#include "game/scenes/low_poly_city_layout.hpp"

#include <cstdio>

#include "engine/data/json_reader.hpp"
#include "game/scenes/content_file.hpp"
#include "game/scenes/content_ranges.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using engine::NumberRange;
using nlohmann::json;
using namespace ranges;

namespace {

// The scenery is laid metre by metre along every street and each piece is kept clear of every street and
// of the pieces before it, so the work grows with the square of these: at their limits a town still builds
// in a few seconds (the shipped town has 2 km of streets).
constexpr std::size_t kMostStreets = 32;
constexpr std::size_t kMostStreetPoints = 32;
constexpr double kMostStreetLength = 10000.0; // metres, all streets together
constexpr std::size_t kMostCheckpoints = 999;
// The ground spans at most the whole world.
constexpr NumberRange kGroundSize = NumberRange::positiveUpTo(20000.0);

// A box of the layout: centre, heading and, unless the caller gives a shared one, its size.
void readBox(JsonObject& o, CityBox& out, const glm::vec3* sharedSize) {
    o.vec3("position", out.position, kCoordinate);
    o.number("yaw", out.yaw, kYaw);
    if (sharedSize && !o.has("size"))
        out.size = *sharedSize;
    else
        o.vec3("size", out.size, kSize);
}

void readGround(JsonObject& top, CityLayout& out) {
    std::optional<JsonObject> ground = top.section("ground");
    if (!ground) return;
    ground->vec2("size", out.groundSize, kGroundSize);
    ground->number("y", out.groundY, kCoordinate);
}

void readStreets(JsonObject& top, CityLayout& out) {
    const json* streets = top.list("streets", Need::Required, 1, kMostStreets);
    double length = 0.0;
    for (std::size_t i = 0; streets && i < streets->size(); ++i) {
        CityStreet street;
        const json& entry = (*streets)[i];
        if (entry.is_object())
            if (auto name = entry.find("name"); name != entry.end() && name->is_string())
                street.name = name->get<std::string>();
        std::string label = "street " + std::to_string(i);
        if (!street.name.empty()) label.append(" ").append(engine::quoted(street.name));
        std::optional<JsonObject> s = top.entry(*streets, "streets", i, label);
        if (!s) return;
        s->number("width", street.width, kSize);
        s->flag("closed", street.closed, Need::Optional);
        const json* points = s->list("points", Need::Required, 2, kMostStreetPoints);
        for (std::size_t k = 0; points && k < points->size(); ++k) {
            glm::vec3 p;
            if (s->vec3At("points", k, p, kCoordinate)) street.points.push_back(p);
        }
        const std::size_t n = street.points.size();
        for (std::size_t k = 0; k + 1 < n + (street.closed ? 1 : 0); ++k)
            length += glm::distance(glm::dvec3(street.points[k]), glm::dvec3(street.points[(k + 1) % n]));
        out.streets.push_back(std::move(street));
    }
    if (top.file().ok() && length > kMostStreetLength) {
        char what[96];
        std::snprintf(what, sizeof(what), "must add up to at most %g m of street, not %.6g m",
                      kMostStreetLength, length);
        top.fail("streets", what);
    }
}

void readCheckpoints(JsonObject& top, CityLayout& out) {
    std::optional<JsonObject> cps = top.section("checkpoints");
    if (!cps) return;
    glm::vec3 size{1.0f};
    cps->vec3("size", size, kSize);
    const json* items = cps->list("items", Need::Required, 1, kMostCheckpoints);
    for (std::size_t i = 0; items && i < items->size(); ++i) {
        std::optional<JsonObject> item = cps->entry(*items, "items", i, "checkpoint " + std::to_string(i));
        if (!item) return;
        CityBox box;
        readBox(*item, box, &size);
        out.checkpoints.push_back(box);
    }
}

CityLayout readCityLayout(engine::JsonFile& file, const json& doc) {
    CityLayout out;
    if (!doc.is_object()) file.failFile("must hold an object with the town's streets");
    JsonObject top(file, doc);
    readGround(top, out);
    readStreets(top, out);
    if (std::optional<JsonObject> ramp = top.section("ramp")) {
        ramp->vec3("position", out.ramp.position, kCoordinate);
        ramp->number("yaw", out.ramp.yaw, kYaw);
        ramp->number("width", out.ramp.width, kSize);
        ramp->number("length", out.ramp.length, kSize);
        ramp->number("height", out.ramp.height, kSize);
    }
    if (std::optional<JsonObject> zone = top.section("brakeZone")) readBox(*zone, out.brakeZone, nullptr);
    readCheckpoints(top, out);
    if (std::optional<JsonObject> spawn = top.section("spawn")) {
        spawn->vec3("position", out.spawnPosition, kCoordinate);
        spawn->number("yaw", out.spawnYaw, kYaw);
    }
    out.error = file.error();
    out.ok = file.ok();
    return out;
}

} // namespace

CityLayout parseCityLayout(std::string_view text, const std::string& fileName) {
    return engine::readJsonText(text, fileName, readCityLayout);
}

CityLayout loadCityLayout(const std::string& path) {
    return engine::readJsonFile(path, readCityLayout);
}

std::string defaultCityLayoutPath() {
    return contentPath("low_poly_city.json");
}

} // namespace game
