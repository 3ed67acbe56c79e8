// Refused content: each bad file (a regression file as found, or a shipped file with one field broken) gives
// its one line naming the file, the object, the field, the value and the range; a refused world is shown
// with its reason and a way home.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content_folder.hpp"
#include "engine/ui/text.hpp"
#include "game/scenes/car_catalog.hpp"
#include "game/scenes/content_file.hpp"
#include "game/scenes/low_poly_city_layout.hpp"
#include "game/scenes/race_world.hpp"
#include "game/scenes/single_game.hpp"
#include "game/scenes/town_look.hpp"
#include "game/scenes/track_layout.hpp"
#include "game/vehicle/Drive.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

using nlohmann::json;

// Picks both the shipped file to break and the loader that reads it. Town and Look share one file
// but go through different loaders, so each needs its own value.
enum class Kind { Cars, World, Track, Town, Look };

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error, so callers must check for that.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped file each kind breaks (under content/), and the name it is read under: the world's own
// folder holds its circuits.
struct KindFiles {
    const char* shipped;
    // When true, the loader is given the full content path as the file's name; otherwise just the
    // last part, such as "race_town.json" for "tracks/race_town.json". The refusal starts with
    // whichever was given.
    bool underItsOwnPath;
};
KindFiles filesOf(Kind kind) {
    switch (kind) {
    case Kind::Cars:
        return {"cars.json", false};
    case Kind::World:
        return {"tracks/race_world.json", true};
    case Kind::Track:
        return {"tracks/race_town.json", false};
    // The look is the "look" object inside the town's own file, so both kinds break the same JSON.
    case Kind::Town:
    case Kind::Look:
        return {"low_poly_city.json", false};
    }
    return {};
}

// The name handed to the loader and the prefix the test expects both come from here, so the two
// can't drift apart.
std::string nameOf(Kind kind) {
    const KindFiles f = filesOf(kind);
    return f.underItsOwnPath ? game::contentPath(f.shipped)
                             : std::filesystem::path(f.shipped).filename().string();
}

std::string shippedText(Kind kind) {
    return readFile(game::contentPath(filesOf(kind).shipped));
}

// The loader's refusal, or "" when it accepts the text.
std::string refusal(Kind kind, const std::string& text) {
    // Each loader has its own result type, so the lambda is generic and relies just on `ok` and
    // `error`. A refusal with an empty error would look the same as acceptance here.
    const std::string name = nameOf(kind);
    auto why = [](const auto& result) { return result.ok ? std::string() : result.error; };
    switch (kind) {
    case Kind::Cars:
        return why(game::parseCarCatalog(text, name));
    case Kind::World:
        return why(game::parseRaceWorldFile(text, name));
    case Kind::Track: {
        // This loader answers through out-parameters instead of a result object. The layout is
        // thrown away, since only the verdict matters.
        game::TrackLayout layout;
        std::string error;
        return game::parseTrackLayout(text, name, layout, error) ? "" : error;
    }
    case Kind::Town:
        return why(game::parseCityLayout(text, name));
    case Kind::Look:
        return why(game::parseTownLook(text, name));
    }
    // Reached just for a value outside the enum. The text isn't empty, so it can't be taken for
    // acceptance.
    return "no such kind";
}

// A shipped file with one part replaced: `patch` is merged into the file's top, or into entry `entry` of
// its "cars" or "points" list.
std::string patched(Kind kind, const char* patch, int entry) {
    // Parsing throws if the shipped file is missing or isn't valid JSON, which fails the test
    // before any refusal is compared.
    json doc = json::parse(shippedText(kind));
    json* target = &doc;
    // `entry` must name an item that exists: indexing past the end of a JSON list grows it with
    // nulls instead of failing. Any kind but Cars looks in "points", so an entry of 0 or more fits
    // only Cars and Track.
    if (entry >= 0) target = &doc[kind == Kind::Cars ? "cars" : "points"][static_cast<std::size_t>(entry)];
    // A merge patch goes into objects key by key but replaces lists whole. So {"grid":
    // {"rowSpacing": 0}} leaves the rest of the grid alone, while a "circuits" patch has to spell
    // out all three circuits to break one.
    target->merge_patch(json::parse(patch));
    return doc.dump();
}

// One row of the table: a bad input and the start of the line it must give. The source is either a
// file or a patch, told apart by isFile().
struct Refused {
    const char* what;
    Kind kind;
    const char* source; // a file under refused_content/ (*.json), or a patch of the shipped file
    // Not used when the source is a file, since such a file is read whole.
    int entry;          // where a patch goes: -1 for the file's top
    // Compared as a prefix, so a row may stop early: the "too large to read (" rows leave what
    // follows the bracket open.
    const char* line;   // the refusal after "<file>: "
};

// Some rows pass the range check on each number and fail on a total. The loop across the world has
// corners within 10000, but its sides are 18000 + 18000 + 25455.8 = 61455.8 m, above 50000. The
// two closed streets have sides of 4000 and 2000 m, so 4 x 4000 + 4 x 2000 = 24000 m. Changing a
// shipped car's key or order also changes the names expected here, such as car 2 "zonda".
const Refused kRefused[] = {
    // Found by the tester: crashes, hangs and aborts.
    {"a track point kilometres away", Kind::Track, "track_huge_coordinate.json", -1,
     "point 1: field \"position\" must be a list of three numbers, each between -10000 and 10000, not "
     "[1000000000000.0,0,0]"},
    {"a street point past an int", Kind::Town, "town_far_street.json", -1,
     "street 0 \"Main\": field \"points[1]\" must be a list of three numbers, each between -10000 and 10000, "
     "not [2147483648,0,0]"},
    {"a grid column of 1e12", Kind::World, "world_far_column.json", -1,
     "grid: field \"column\" must be at least 0 and below 1000, not 1000000000000.0"},
    {"1e999 in the cars", Kind::Cars, "cars_overflow.json", -1, "holds a number too large to read ("},
    {"1e999 in the town", Kind::Town, "town_overflow.json", -1, "holds a number too large to read ("},
    {"lists nested a hundred deep", Kind::Cars, "cars_deep.json", -1,
     "nests lists and objects deeper than 64 levels"},
    {"an empty circuit file name", Kind::World, "world_empty_circuit_file.json", -1,
     "circuit 1: field \"file\" must be the name of a file in the same folder, not \"\""},
    // Numbers without a range until now.
    {"a road 1e308 wide", Kind::Track, "track_width_huge.json", -1,
     "point 0: field \"width\" must be positive and below 1000, not 1e+308"},
    {"a road of no width", Kind::Track, R"({"width": 0})", 3,
     "point 3: field \"width\" must be positive and below 1000, not 0"},
    {"a road of negative width", Kind::Track, R"({"width": -15})", 0,
     "point 0: field \"width\" must be positive and below 1000, not -15"},
    {"true as a coordinate", Kind::Track, R"({"position": [true, 0, 0]})", 2,
     "point 2: field \"position\" must be a list of three numbers, each between -10000 and 10000, not "
     "[true,0,0]"},
    {"banking past upright", Kind::Track, R"({"banking": 120})", 1,
     "point 1: field \"banking\" must be above -90 and below 90, not 120"},
    {"barriers sunk a million km", Kind::Track, R"({"barrierHeight": -1e9})", -1,
     "field \"barrierHeight\" must be positive and below 1000, not -1000000000.0"},
    {"a negative sample spacing", Kind::Track, R"({"sampleSpacing": -3})", -1,
     "field \"sampleSpacing\" must be at least 0.5 and below 1000, not -3"},
    {"no checkpoints", Kind::Track, R"({"checkpoints": 0})", -1,
     "field \"checkpoints\" must be between 1 and 999, not 0"},
    {"a loop of one spot", Kind::Track,
     R"({"points": [{"position": [5, 0, 5]}, {"position": [5, 0, 5]}, {"position": [5, 0, 5]}]})", -1,
     "field \"points\" must make a loop between 10 and 50000 m long, not 0 m"},
    {"a loop across the world", Kind::Track,
     R"({"points": [{"position": [-9000, 0, -9000]}, {"position": [9000, 0, -9000]}, {"position": [9000, 0, 9000]}]})",
     -1, "field \"points\" must make a loop between 10 and 50000 m long, not 61455.8 m"},
    {"grid rows on top of each other", Kind::World, R"({"grid": {"rowSpacing": 0}})", -1,
     "grid: field \"rowSpacing\" must be positive and below 1000, not 0"},
    {"the ground a million km down", Kind::World, R"({"groundY": -1e9})", -1,
     "field \"groundY\" must be between -10000 and 10000, not -1000000000.0"},
    {"a circuit file outside the folder", Kind::World,
     R"({"circuits": [{"file": "race_town.json"}, {"file": "../cars.json"}, {"file": "race_fast.json"}]})",
     -1, "circuit 1: field \"file\" must be the name of a file in the same folder, not \"../cars.json\""},
    {"an unknown scenery", Kind::World,
     R"({"circuits": [{"file": "race_town.json"}, {"file": "race_hills.json"}, {"file": "race_fast.json", "scenery": "beach"}]})",
     -1, "circuit 2: field \"scenery\" must be one of \"town\", \"hills\", \"fast\", not \"beach\""},
    {"a brake zone of no length", Kind::World, R"({"brakeZone": {"length": -24}})", -1,
     "brakeZone: field \"length\" must be positive and below 1000, not -24"},
    {"a car body 5 km long", Kind::Cars, R"({"bodySize": [1.8, 1.4, 5000]})", 0,
     "car 0 \"bucaneer\": field \"bodySize\" must be a list of three numbers, each positive and below 1000, "
     "not [1.8,1.4,5000]"},
    {"a wheel mounted far away", Kind::Cars,
     R"({"wheels": [[-0.75, -0.48, 1.3], [0.75, -0.48, 1.3], [-0.75, -0.48, -1e6], [0.75, -0.48, -1.35]]})",
     2,
     "car 2 \"zonda\": field \"wheels[2]\" must be a list of three numbers, each between -1000 and 1000, not "
     "[-0.75,-0.48,-1000000.0]"},
    {"a colour brighter than white", Kind::Cars, R"({"colour": [2, 0, 0]})", 1,
     "car 1 \"rapidgt\": field \"colour\" must be a colour [r, g, b] or [r, g, b, a], each between 0 and 1, "
     "not [2,0,0]"},
    {"a car of a planet's mass", Kind::Cars, R"({"mass": 6e24})", 0,
     "car 0 \"bucaneer\": field \"mass\" must be positive and at most 100000, not 6e+24"},
    {"a key of two lines stays one line", Kind::Cars, R"({"key": "fu\nto", "torque": -1})", 0,
     "car 0 \"fu\\nto\": field \"torque\" must be positive and at most 100000, not -1"},
    {"a street of no width", Kind::Town, R"({"streets": [{"width": 0, "points": [[0, 0, 0], [0, 0, 50]]}]})",
     -1, "street 0: field \"width\" must be positive and below 1000, not 0"},
    {"streets round a town of 4 km", Kind::Town,
     R"({"streets": [
         {"width": 10, "closed": true, "points": [[-2000, 0, -2000], [2000, 0, -2000], [2000, 0, 2000], [-2000, 0, 2000]]},
         {"width": 10, "closed": true, "points": [[-1000, 0, -1000], [1000, 0, -1000], [1000, 0, 1000], [-1000, 0, 1000]]}]})",
     -1, "field \"streets\" must add up to at most 10000 m of street, not 24000 m"},
    {"a spawn turned a million times", Kind::Town, R"({"spawn": {"yaw": 3.6e8}})", -1,
     "spawn: field \"yaw\" must be between -360 and 360, not 360000000.0"},
    {"lamps a millimetre apart", Kind::Look, R"({"look": {"furniture": {"lampSpacing": 0.001}}})", -1,
     "look.furniture: field \"lampSpacing\" must be at least 1 and below 1000, not 0.001"},
    {"a building of a billion floors", Kind::Look,
     R"({"look": {"buildings": {"floors": {"most": 1000000000}}}})", -1,
     "look.buildings: field \"floors.most\" must be between 1 and 100, not 1000000000"},
};

// Ends in a slash because file names are appended to it directly.
const std::string kRefusedFolder = std::string(KESTRUNE_SOURCE_DIR) + "/tests/game/scenes/refused_content/";

// A patch can mention .json files too, as the circuit rows do, so the brace is checked as well as
// the ending. The length test comes first because `size() - 5` would wrap round on a shorter
// string.
bool isFile(const char* source) {
    const std::string s = source;
    return s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0 && s.find('{') == std::string::npos;
}

} // namespace

// Each row goes through the loader of its kind. The expected line is built from the same nameOf()
// the loader was given, and the row's description is printed on failure.
TEST(ContentRefusals, EachBadFileGivesItsOneLine) {
    for (const Refused& r : kRefused) {
        const std::string text =
            isFile(r.source) ? readFile(kRefusedFolder + r.source) : patched(r.kind, r.source, r.entry);
        // An empty text means the regression file wasn't found. The loader might refuse that too,
        // but for a different reason, so the test stops here with the row's name.
        ASSERT_FALSE(text.empty()) << r.what;
        const std::string error = refusal(r.kind, text);
        const std::string expected = nameOf(r.kind) + ": " + r.line;
        // If the text was accepted, `error` is empty and can't match. substr() takes what there is
        // when the error is shorter than expected.
        EXPECT_EQ(error.substr(0, expected.size()), expected) << r.what << "\n  got: " << error;
        // Looks at the whole error, including the tail the prefix leaves out. The row with a line
        // break in the car's key depends on this: the break must come out as the two characters
        // \n.
        EXPECT_EQ(error.find('\n'), std::string::npos) << r.what << ": one line";
    }
}

// This is the baseline for the patched rows: as the untouched files pass, a refusal there comes
// from the patch.
TEST(ContentRefusals, TheShippedFilesAreAccepted) {
    for (Kind kind : {Kind::Cars, Kind::World, Kind::Track, Kind::Town, Kind::Look})
        EXPECT_EQ(refusal(kind, shippedText(kind)), "") << nameOf(kind);
}

TEST(ContentRefusals, AMillionNestedListsAreRefusedWithoutRecursion) {
    // A reader that called itself once per bracket would run out of stack here and take down the
    // whole test program, not just fail this test.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_EQ(refusal(Kind::Cars, deep), "cars.json: nests lists and objects deeper than 64 levels");
    // The same lists one level further down, as a value inside an object, and through a second
    // loader. Both checks compare the full line, not a prefix.
    EXPECT_EQ(refusal(Kind::Town, "{\"streets\": " + deep + "}"),
              "low_poly_city.json: nests lists and objects deeper than 64 levels");
}

// The race scene itself, run from a content folder whose world file is broken: the player reads the line
// and has a way home.
TEST(ContentRefusals, ARefusedWorldShowsTheReasonAndAWayHome) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(KESTRUNE_BINARY_DIR) / "refused_world_content";
    // Clears what an interrupted run may have left; creating the link or copying a file throws if
    // the target already exists.
    fs::remove_all(folder);
    fs::create_directories(folder / "tracks");
    // The cars and the three circuits are the shipped ones, so the world file is the one thing
    // wrong in this folder.
    fs::create_symlink(game::defaultCarCatalogPath(), folder / "cars.json");
    for (const char* track : {"race_town.json", "race_hills.json", "race_fast.json"})
        fs::copy_file(game::contentPath(std::string("tracks/") + track), folder / "tracks" / track);
    // The regression file takes the name the game reads its world from.
    fs::copy_file(kRefusedFolder + "world_far_column.json", folder / "tracks" / "race_world.json");
    // Kept as copies before the switch, because the content folder is shared by the whole process
    // and has to be put back for the tests that follow.
    const std::string shipped = engine::contentFolder(), howFound = engine::contentFolderSource();
    engine::setContentFolder(folder.string(), "a test's broken copy");

    {
        // The inner scope destroys the scene before the content folder is switched back and its
        // files are deleted.
        cartest::CarWorld world("SingleGame");
        game::buildSingleGameScene(*world.scene);
        // The full path is expected, not just the file name, because the world is read under its
        // own path.
        const std::string line =
            (folder / "tracks" / "race_world.json").string() +
            ": grid: field \"column\" must be at least 0 and below 1000, not 1000000000000.0";
        EXPECT_TRUE(world.sink->contains("SingleGame refused: " + line));
        engine::Object* reason = world.scene->find("Reason");
        ASSERT_NE(reason, nullptr);
        // A substring search, so the screen may put other words round the line.
        EXPECT_NE(reason->getComponent<engine::Text>()->text.find(line), std::string::npos);
        EXPECT_NE(world.scene->find("changeScene"), nullptr);
        EXPECT_EQ(world.scene->findObjectOfType<game::Drive>(), nullptr) << "no car is placed";
        // Building the scene is only half the check: the updates of five frames must also cope
        // with a scene that has no car.
        world.frames(5); // and nothing breaks while the refusal is shown
    }
    // Restores the folder and the note of how it was found, then deletes the copy, so the setting
    // never points at a folder that is gone.
    engine::setContentFolder(shipped, howFound);
    fs::remove_all(folder);
}
