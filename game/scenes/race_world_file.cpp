// Reading the race world file: its circuits (each a track file beside it), the grid, ground and brake zones.
#include "game/scenes/race_world_file.hpp"

#include <optional>

#include "engine/data/json_reader.hpp"
#include "game/scenes/content_file.hpp"
#include "game/scenes/content_ranges.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using nlohmann::json;
using namespace ranges;

namespace {

// Reads the world's JSON into a plain RaceWorldFile and works out grid positions from it. Both
// entry points pass the same reader to the JSON helpers; it takes the circuits first, then the
// settings. Problems go to the one JsonFile that the readers share, and its state is copied into
// the result last, so a caller must check ok before using the rest. Circuit files are looked up
// beside the world file: the folder keeps its trailing slash, and is empty for a bare file name.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void readCircuits(JsonObject& top, const std::string& folder, RaceWorldFile& w) {
    const json* circuits = top.list("circuits", Need::Required, kCircuitCount, kCircuitCount);
    for (int i = 0; circuits && i < kCircuitCount; ++i) {
        std::optional<JsonObject> c =
            top.entry(*circuits, "circuits", static_cast<std::size_t>(i), "circuit " + std::to_string(i));
        if (!c) return;
        std::string file;
        // The default goes in before the optional read, so entry 0 without a title is "Track 1".
        w.titles[i] = "Track " + std::to_string(i + 1);
        c->text("title", w.titles[i], Need::Optional);
        c->choice("scenery", w.scenery[i], {"town", "hills", "fast"}, Need::Optional);
        if (!c->fileName("file", file)) return;
        std::string error;
        if (!loadTrackLayout(folder + file, w.layouts[i], error)) {
            // The track loader reports through its own string; without passing it on here, the
            // world would still count as ok.
            top.file().failWith(error);
            return;
        }
    }
}

void readSettings(JsonObject& top, RaceWorldFile& w) {
    if (std::optional<JsonObject> g = top.section("grid", Need::Optional)) {
        g->number("firstRow", w.firstRow, kDistance, Need::Optional);
        g->number("rowSpacing", w.rowSpacing, kSize, Need::Optional);
        g->number("column", w.column, kDistance, Need::Optional);
        g->number("height", w.gridHeight, kCoordinate, Need::Optional);
    }
    top.number("groundY", w.groundY, kCoordinate, Need::Optional);
    top.number("checkpointLift", w.checkpointLift, kDistance, Need::Optional);
    if (std::optional<JsonObject> b = top.section("brakeZone", Need::Optional)) {
        b->number("before", w.brakeBefore, kDistance, Need::Optional);
        b->number("length", w.brakeLength, kSize, Need::Optional);
        b->number("height", w.brakeHeight, kSize, Need::Optional);
    }
}

RaceWorldFile readRaceWorldFile(engine::JsonFile& file, const json& doc) {
    RaceWorldFile w;
    // Checked only while the file is still ok, so an earlier read or parse error keeps its own
    // message.
    if (file.ok() && !doc.is_object()) file.failFile("must hold an object with the \"circuits\" list");
    if (file.ok()) {
        JsonObject top(file, doc);
        readCircuits(top, folderOf(file.name()), w);
        readSettings(top, w);
    }
    w.ok = file.ok();
    w.error = file.error();
    return w;
}

} // namespace

RaceWorldFile parseRaceWorldFile(std::string_view text, const std::string& fileName) {
    return engine::readJsonText(text, fileName, readRaceWorldFile);
}

RaceWorldFile loadRaceWorldFile(const std::string& path) {
    return engine::readJsonFile(path, readRaceWorldFile);
}

std::string defaultRaceWorldPath() {
    return contentPath("tracks/race_world.json");
}

glm::vec3 gridSlotPosition(const RaceWorldFile& world, int slot) {
    const int row = slot / 2, column = slot % 2;
    // The second column stands half a row further back. With the default settings slots 0 to 3 are
    // 8, 12.5, 17 and 21.5 m behind the line.
    const float back = world.firstRow + world.rowSpacing * (static_cast<float>(row) + 0.5f * column);
    return {column == 0 ? -world.column : world.column, world.gridHeight, -back};
}

} // namespace game
