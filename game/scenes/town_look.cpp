// Reading the town's look: palette, building and furniture rules, and the seed, each field checked.
#include "game/scenes/town_look.hpp"

#include <optional>

#include "engine/data/json_reader.hpp"
#include "game/scenes/content_ranges.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using engine::NumberRange;
using namespace ranges;

namespace {

// Fills a TownLook from the "look" section of a JSON document. The text and file entry points both
// hand readTownLook to the engine's JSON helpers, and it passes the section on to one reader each
// for the palette, the buildings and the furniture. These write straight into the struct they are
// given, so the defaults set there are what a reader starts from. They return no status: problems
// gather in the shared JsonFile, whose verdict is copied into the result at the end.
constexpr NumberRange kChance = kFraction;
constexpr std::size_t kMostColours = 256;
// Scenery is laid in steps of these along every street: a step of at least a metre keeps the count bounded.
constexpr NumberRange kStep = NumberRange::fromBelow(1.0, 1000.0); // metres
// The divisor of open ground, so its lower bound limits the tries: 12,000 square metres give 100
// tries at 120 but 12,000 at 1.
constexpr NumberRange kParkArea = NumberRange::between(1.0, 1e6);  // square metres per tree tried
constexpr NumberRange kFloors = NumberRange::between(1, 100);
constexpr NumberRange kMostTrees = NumberRange::between(0, 1000); // each one is kept clear of all before it

// Appends the colours that could be read, so out can end up shorter than the list in the file. A
// null list ends the loop before its first pass and leaves out as it was.
void readColours(JsonObject& palette, const char* field, std::vector<glm::vec4>& out) {
    const nlohmann::json* list = palette.list(field, Need::Required, 1, kMostColours);
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        // Starts again from opaque white for each entry, so nothing carries over from the colour
        // before.
        glm::vec4 c(1.0f);
        if (palette.colourAt(field, i, c)) out.push_back(c);
    }
}

void readPalette(JsonObject& look, TownPalette& p) {
    std::optional<JsonObject> palette = look.section("palette");
    if (!palette) return;
    // Pairs each field name with the address of its member in p, so a further vec4 colour needs
    // just one more row. The pointers are used only within this call.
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
    // Read apart from the table because it is a vec3 of emission, not a vec4 colour.
    palette->vec3("lampGlow", p.lampGlow, kFraction);
    readColours(*palette, "walls", p.walls);
    readColours(*palette, "leaves", p.leaves);
}

// Both ints hold their defaults on entry and keep them when the object is absent.
void readFloors(JsonObject& rules, const char* field, int& fewest, int& most) {
    std::optional<JsonObject> floors = rules.object(field);
    if (!floors) return;
    floors->integer("fewest", fewest, kFloors);
    floors->integer("most", most, kFloors);
    // Compares the two only while the whole file is still without errors, since after a failed
    // read one of them may not be the file's value. Equal values pass: 5 and 5 means exactly five
    // floors, while fewest 5 with most 3 fails.
    if (floors->file().ok() && most < fewest)
        floors->fail("most",
                     "must be at least fewest (" + std::to_string(fewest) + "), not " + std::to_string(most));
}

void readBuildings(JsonObject& look, BuildingRules& b) {
    std::optional<JsonObject> rules = look.section("buildings");
    if (!rules) return;
    rules->interval("start", b.start, kDistance);
    rules->interval("width", b.width, kStep); // the step from one building to the next
    rules->interval("depth", b.depth, kSize);
    rules->interval("setback", b.setback, kDistance);
    rules->interval("gap", b.gap, kDistance);
    rules->number("floorHeight", b.floorHeight, kSize);
    rules->number("groundFloor", b.groundFloor, kDistance);
    readFloors(*rules, "floors", b.fewestFloors, b.mostFloors);
    rules->number("towerChance", b.towerChance, kChance);
    readFloors(*rules, "towerFloors", b.fewestTowerFloors, b.mostTowerFloors);
    rules->number("gableChance", b.gableChance, kChance);
    // Zero is allowed here, unlike in kFloors: a building has at least one floor, so 0 turns
    // gables off.
    rules->integer("gableMostFloors", b.gableMostFloors, NumberRange::between(0, 100));
    rules->number("roofHeight", b.roofHeight, kSize);
    rules->integer("plantRoomFewestFloors", b.plantRoomFewestFloors, kFloors);
}

void readFurniture(JsonObject& look, FurnitureRules& f) {
    std::optional<JsonObject> rules = look.section("furniture");
    if (!rules) return;
    rules->number("lampSpacing", f.lampSpacing, kStep);
    rules->interval("treeSpacing", f.treeSpacing, kStep);
    rules->interval("treeScale", f.treeScale, NumberRange::positiveUpTo(100));
    rules->number("roundCrownChance", f.roundCrownChance, kChance);
    rules->number("parkArea", f.parkArea, kParkArea);
    rules->integer("mostTrees", f.mostTrees, kMostTrees);
}

TownLook readTownLook(engine::JsonFile& file, const nlohmann::json& doc) {
    TownLook out;
    JsonObject top(file, doc);
    if (std::optional<JsonObject> look = top.section("look")) {
        int seed = 0;
        // Read through a signed int and limited to values from zero up, so the cast keeps the
        // number unchanged. If the read fails, out.seed stays 0.
        if (look->integer("seed", seed, NumberRange::nonNegative()))
            out.seed = static_cast<std::uint32_t>(seed);
        look->number("sidewalk", out.sidewalk, kSize);
        readPalette(*look, out.palette);
        readBuildings(*look, out.buildings);
        readFurniture(*look, out.furniture);
    }
    // Taken after all the readers have run; any earlier and their errors would be missed.
    out.ok = file.ok();
    out.error = file.error();
    return out;
}

} // namespace

// Shares its reader with loadTownLook, so text and files meet the same ranges and defaults.
TownLook parseTownLook(const std::string& text, const std::string& fileName) {
    return engine::readJsonText(text, fileName, readTownLook);
}

TownLook loadTownLook(const std::string& path) {
    return engine::readJsonFile(path, readTownLook);
}

} // namespace game
