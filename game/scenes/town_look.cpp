// Reading the town's look: palette, building and furniture rules, and the seed, each field checked.
#include "game/scenes/town_look.hpp"

#include <optional>

#include "engine/data/json_reader.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using engine::NumberRange;

namespace {

const NumberRange kChance = NumberRange::between(0.0, 1.0);

void readColours(JsonObject& palette, const char* field, std::vector<glm::vec4>& out) {
    const nlohmann::json* list = palette.list(field, Need::Required, 1);
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        glm::vec4 c(1.0f);
        if (palette.colourAt(field, i, c)) out.push_back(c);
    }
}

void readPalette(JsonObject& look, TownPalette& p) {
    std::optional<JsonObject> palette = look.section("palette");
    if (!palette) return;
    const std::pair<const char*, glm::vec4*> colours[] = {{"grass", &p.grass},
                                                          {"asphalt", &p.asphalt},
                                                          {"pavement", &p.pavement},
                                                          {"paintWhite", &p.paintWhite},
                                                          {"paintYellow", &p.paintYellow},
                                                          {"paintRed", &p.paintRed},
                                                          {"glass", &p.glass},
                                                          {"roof", &p.roof},
                                                          {"trunk", &p.trunk},
                                                          {"pole", &p.pole},
                                                          {"lamp", &p.lamp},
                                                          {"rampDeck", &p.rampDeck},
                                                          {"rampEdge", &p.rampEdge}};
    for (const auto& [field, colour] : colours) palette->colour(field, *colour);
    palette->vec3("lampGlow", p.lampGlow, NumberRange::between(0.0, 1.0));
    readColours(*palette, "walls", p.walls);
    readColours(*palette, "leaves", p.leaves);
}

void readFloors(JsonObject& rules, const char* field, int& fewest, int& most) {
    std::optional<JsonObject> floors = rules.object(field);
    if (!floors) return;
    floors->integer("fewest", fewest, NumberRange::atLeast(1));
    floors->integer("most", most, NumberRange::atLeast(1));
    if (floors->file().ok() && most < fewest)
        floors->fail("most",
                     "must be at least fewest (" + std::to_string(fewest) + "), not " + std::to_string(most));
}

void readBuildings(JsonObject& look, BuildingRules& b) {
    std::optional<JsonObject> rules = look.section("buildings");
    if (!rules) return;
    rules->interval("start", b.start, NumberRange::nonNegative());
    rules->interval("width", b.width, NumberRange::positive());
    rules->interval("depth", b.depth, NumberRange::positive());
    rules->interval("setback", b.setback, NumberRange::nonNegative());
    rules->interval("gap", b.gap, NumberRange::nonNegative());
    rules->number("floorHeight", b.floorHeight, NumberRange::positive());
    rules->number("groundFloor", b.groundFloor, NumberRange::nonNegative());
    readFloors(*rules, "floors", b.fewestFloors, b.mostFloors);
    rules->number("towerChance", b.towerChance, kChance);
    readFloors(*rules, "towerFloors", b.fewestTowerFloors, b.mostTowerFloors);
    rules->number("gableChance", b.gableChance, kChance);
    rules->integer("gableMostFloors", b.gableMostFloors, NumberRange::nonNegative());
    rules->number("roofHeight", b.roofHeight, NumberRange::positive());
    rules->integer("plantRoomFewestFloors", b.plantRoomFewestFloors, NumberRange::atLeast(1));
}

void readFurniture(JsonObject& look, FurnitureRules& f) {
    std::optional<JsonObject> rules = look.section("furniture");
    if (!rules) return;
    rules->number("lampSpacing", f.lampSpacing, NumberRange::positive());
    rules->interval("treeSpacing", f.treeSpacing, NumberRange::positive());
    rules->interval("treeScale", f.treeScale, NumberRange::positive());
    rules->number("roundCrownChance", f.roundCrownChance, kChance);
    rules->number("parkArea", f.parkArea, NumberRange::positive());
    rules->integer("mostTrees", f.mostTrees, NumberRange::nonNegative());
}

TownLook readTownLook(engine::JsonFile& file, const nlohmann::json& doc) {
    TownLook out;
    JsonObject top(file, doc);
    if (std::optional<JsonObject> look = top.section("look")) {
        int seed = 0;
        if (look->integer("seed", seed, NumberRange::nonNegative()))
            out.seed = static_cast<std::uint32_t>(seed);
        look->number("sidewalk", out.sidewalk, NumberRange::positive());
        readPalette(*look, out.palette);
        readBuildings(*look, out.buildings);
        readFurniture(*look, out.furniture);
    }
    out.ok = file.ok();
    out.error = file.error();
    return out;
}

} // namespace

TownLook parseTownLook(const std::string& text, const std::string& fileName) {
    engine::JsonFile file(fileName);
    nlohmann::json doc;
    file.parse(text, doc); // a file that did not parse reads as nothing, and its problem is the result's
    return readTownLook(file, doc);
}

TownLook loadTownLook(const std::string& path) {
    engine::JsonFile file(path);
    nlohmann::json doc;
    file.load(doc); // a file that did not parse reads as nothing, and its problem is the result's
    return readTownLook(file, doc);
}

} // namespace game
