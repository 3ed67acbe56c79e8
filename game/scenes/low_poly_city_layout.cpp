// Reading the town layout: ground, streets, ramp, brake zone, checkpoints and spawn, each field checked.
#include "game/scenes/low_poly_city_layout.hpp"

#include "engine/data/json_reader.hpp"
#include "game/scenes/content_file.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using engine::NumberRange;
using nlohmann::json;

namespace {

// A box of the layout: centre, heading and, unless the caller gives a shared one, its size.
void readBox(JsonObject& o, CityBox& out, const glm::vec3* sharedSize) {
    o.vec3("position", out.position);
    o.number("yaw", out.yaw);
    if (sharedSize && !o.has("size"))
        out.size = *sharedSize;
    else
        o.vec3("size", out.size, NumberRange::positive());
}

void readGround(JsonObject& top, CityLayout& out) {
    std::optional<JsonObject> ground = top.section("ground");
    if (!ground) return;
    ground->vec2("size", out.groundSize, NumberRange::positive());
    ground->number("y", out.groundY);
}

void readStreets(JsonObject& top, CityLayout& out) {
    const json* streets = top.list("streets");
    for (std::size_t i = 0; streets && i < streets->size(); ++i) {
        CityStreet street;
        const json& entry = (*streets)[i];
        if (entry.is_object())
            if (auto name = entry.find("name"); name != entry.end() && name->is_string())
                street.name = name->get<std::string>();
        std::string label = "street " + std::to_string(i);
        if (!street.name.empty()) label += " \"" + street.name + "\"";
        std::optional<JsonObject> s = top.entry(*streets, "streets", i, label);
        if (!s) return;
        s->number("width", street.width, NumberRange::positive());
        s->flag("closed", street.closed, Need::Optional);
        const json* points = s->list("points", Need::Required, 2);
        for (std::size_t k = 0; points && k < points->size(); ++k) {
            glm::vec3 p;
            if (s->vec3At("points", k, p)) street.points.push_back(p);
        }
        out.streets.push_back(std::move(street));
    }
}

void readCheckpoints(JsonObject& top, CityLayout& out) {
    std::optional<JsonObject> cps = top.section("checkpoints");
    if (!cps) return;
    glm::vec3 size{1.0f};
    cps->vec3("size", size, NumberRange::positive());
    const json* items = cps->list("items", Need::Required, 1);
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
        ramp->vec3("position", out.ramp.position);
        ramp->number("yaw", out.ramp.yaw);
        ramp->number("width", out.ramp.width, NumberRange::positive());
        ramp->number("length", out.ramp.length, NumberRange::positive());
        ramp->number("height", out.ramp.height, NumberRange::positive());
    }
    if (std::optional<JsonObject> zone = top.section("brakeZone")) readBox(*zone, out.brakeZone, nullptr);
    readCheckpoints(top, out);
    if (std::optional<JsonObject> spawn = top.section("spawn")) {
        spawn->vec3("position", out.spawnPosition);
        spawn->number("yaw", out.spawnYaw);
    }
    out.error = file.error();
    out.ok = file.ok();
    return out;
}

} // namespace

CityLayout parseCityLayout(std::string_view text, const std::string& fileName) {
    engine::JsonFile file(fileName);
    json doc;
    file.parse(text, doc); // a file that did not parse reads as nothing, and its problem is the result's
    return readCityLayout(file, doc);
}

CityLayout loadCityLayout(const std::string& path) {
    engine::JsonFile file(path);
    json doc;
    file.load(doc); // a file that did not parse reads as nothing, and its problem is the result's
    return readCityLayout(file, doc);
}

std::string defaultCityLayoutPath() {
    return contentPath("low_poly_city.json");
}

} // namespace game
