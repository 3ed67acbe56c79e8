// The JSON field reader: every kind of field refused with the file, object, field, value and expectation
// named; parse errors and overflowing numbers; the first problem kept; defaults left alone.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/data/json_reader.hpp"

using engine::JsonFile;
using engine::JsonObject;
using engine::Need;
using engine::NumberRange;
using Json = nlohmann::json;

namespace {

// Feeds small JSON texts to the field reader and compares the error text word for word, since that
// text is what tells a person which field to mend. JsonFile parses and holds the first problem;
// JsonObject reads typed fields from one object and reports to its file, with a label that leads
// the message. The first test is a table of refused fields, run one by one through readOne. The
// others cover good fields, the rule that the first problem wins, text that cannot be parsed,
// files that cannot be read, and the wording of number ranges.
struct Case {
    const char* json;
    std::function<void(JsonObject&)> read;
    const char* message; // the whole error, after "f.json: "
};

// Each case gets its own JsonFile because a file keeps its first problem and reads nothing after
// it; a shared one would give every case the first case's message.
std::string readOne(const Case& c) {
    JsonFile file("f.json");
    Json doc;
    // Every text in the table is valid JSON, so the error returned comes from the field read and
    // not from parsing. An ASSERT cannot be used here, as it needs a function returning void.
    EXPECT_TRUE(file.parse(c.json, doc)) << c.json;
    JsonObject car(file, doc, "car 3 \"peyote\"");
    c.read(car);
    return file.error();
}

} // namespace

TEST(JsonReader, EachKindOfFieldIsRefusedWithWhatWasFoundAndWhatWasExpected) {
    // Targets for the reads, captured by reference in the table. Their values are not checked
    // here; the test after next covers what a failed read does to its target.
    float f = 0.0f;
    int n = 0;
    std::string s;
    bool b = false;
    glm::vec2 v2;
    glm::vec3 v3;
    glm::vec4 c4;
    // The order of checks shows in the messages. A null counts as missing. The type comes before
    // the range: 3000000000 is refused for not fitting an int, although it is not negative. 1e300
    // fits a double but not the float it is read into. A range on a vector applies to each part,
    // so [1, 0, 1] fails on its middle zero. File names with either kind of slash, or "..", are
    // refused, which keeps them in the same folder. List limits change the wording: an equal
    // minimum and maximum reads "exactly".
    const Case cases[] = {
        {R"({})", [&](JsonObject& o) { o.number("mass", f); }, "car 3 \"peyote\": field \"mass\" is missing"},
        {R"({"mass": null})", [&](JsonObject& o) { o.number("mass", f); },
         "car 3 \"peyote\": field \"mass\" is missing"},
        {R"({"mass": "heavy"})", [&](JsonObject& o) { o.number("mass", f); },
         "car 3 \"peyote\": field \"mass\" must be a number, not \"heavy\""},
        {R"({"mass": 0})", [&](JsonObject& o) { o.number("mass", f, NumberRange::positive()); },
         "car 3 \"peyote\": field \"mass\" must be positive, not 0"},
        {R"({"t": 1.5})", [&](JsonObject& o) { o.number("t", f, NumberRange::between(0, 1)); },
         "car 3 \"peyote\": field \"t\" must be between 0 and 1, not 1.5"},
        {R"({"drag": -0.5})", [&](JsonObject& o) { o.number("drag", f, NumberRange::nonNegative()); },
         "car 3 \"peyote\": field \"drag\" must be at least 0, not -0.5"},
        {R"({"mass": 1e300})", [&](JsonObject& o) { o.number("mass", f); },
         "car 3 \"peyote\": field \"mass\" must be a number of a size a float holds, not 1e+300"},
        {R"({"price": 5.5})", [&](JsonObject& o) { o.integer("price", n); },
         "car 3 \"peyote\": field \"price\" must be a whole number, not 5.5"},
        {R"({"price": 3000000000})",
         [&](JsonObject& o) { o.integer("price", n, NumberRange::nonNegative()); },
         "car 3 \"peyote\": field \"price\" must be a whole number from -2147483648 to 2147483647, not "
         "3000000000"},
        {R"({"price": -1})", [&](JsonObject& o) { o.integer("price", n, NumberRange::nonNegative()); },
         "car 3 \"peyote\": field \"price\" must be at least 0, not -1"},
        {R"({"key": ""})", [&](JsonObject& o) { o.text("key", s); },
         "car 3 \"peyote\": field \"key\" must be a non-empty string, not \"\""},
        {R"({"closed": 1})", [&](JsonObject& o) { o.flag("closed", b); },
         "car 3 \"peyote\": field \"closed\" must be true or false, not 1"},
        {R"({"size": [1, 2]})", [&](JsonObject& o) { o.vec3("size", v3); },
         "car 3 \"peyote\": field \"size\" must be a list of three numbers, not [1,2]"},
        {R"({"size": [1, 0, 1]})", [&](JsonObject& o) { o.vec3("size", v3, NumberRange::positive()); },
         "car 3 \"peyote\": field \"size\" must be a list of three numbers, each positive, not [1,0,1]"},
        {R"({"ground": [400, "wide"]})", [&](JsonObject& o) { o.vec2("ground", v2); },
         "car 3 \"peyote\": field \"ground\" must be a list of two numbers, not [400,\"wide\"]"},
        {R"({"width": [16, 8]})", [&](JsonObject& o) { o.interval("width", v2); },
         "car 3 \"peyote\": field \"width\" must be a list of two numbers, the smaller first, not [16,8]"},
        {R"({"paint": [1.2, 0, 0]})", [&](JsonObject& o) { o.colour("paint", c4); },
         "car 3 \"peyote\": field \"paint\" must be a colour [r, g, b] or [r, g, b, a], each between 0 and "
         "1, "
         "not [1.2,0,0]"},
        {R"({"wheel": {"radius": -1}})",
         [&](JsonObject& o) {
             // object() keeps the parent's label and puts its own name before the field, giving
             // "wheel.radius". It yields something that tests false when the field is no object,
             // hence the check.
             if (auto wheel = o.object("wheel")) wheel->number("radius", f, NumberRange::positive());
         },
         "car 3 \"peyote\": field \"wheel.radius\" must be positive, not -1"},
        {R"({"wheel": 3})", [&](JsonObject& o) { o.object("wheel"); },
         "car 3 \"peyote\": field \"wheel\" must be an object, not 3"},
        {R"({"ramp": {"length": -1}})",
         [&](JsonObject& o) {
             // section() differs from object(): the name joins the label, as in "car 3
             // "peyote".ramp", and the field stands alone.
             if (auto ramp = o.section("ramp")) ramp->number("length", f, NumberRange::positive());
         },
         "car 3 \"peyote\".ramp: field \"length\" must be positive, not -1"},
        {R"({"look": {"buildings": {"gap": [5, 1]}}})",
         [&](JsonObject& o) {
             // Sections nest, and each level adds its name to the label, so the message reads
             // ".look.buildings".
             if (auto look = o.section("look"))
                 if (auto rules = look->section("buildings")) rules->interval("gap", v2);
         },
         "car 3 \"peyote\".look.buildings: field \"gap\" must be a list of two numbers, the smaller first, "
         "not [5,1]"},
        {R"({"points": [[0, 0, 0], [1, "x", 0]]})",
         [&](JsonObject& o) {
             // Entry 0 is good and passes without a message; entry 1 holds a string, and the
             // message gives its index as "points[1]".
             for (std::size_t i = 0; i < 2; ++i) o.vec3At("points", i, v3);
         },
         "car 3 \"peyote\": field \"points[1]\" must be a list of three numbers, not [1,\"x\",0]"},
        {R"({"items": [{"yaw": 0}, 5]})",
         [&](JsonObject& o) {
             const Json* items = o.list("items");
             // list() gives null when the field is refused, so the loop must test the pointer
             // before asking for the size. Entry 0 is an object and passes, and the 5 at index 1
             // is reported.
             for (std::size_t i = 0; items && i < items->size(); ++i) o.entry(*items, "items", i, "item");
         },
         "car 3 \"peyote\": field \"items[1]\" must be an object, not 5"},
        {R"({"items": []})", [&](JsonObject& o) { o.list("items", Need::Required, 1); },
         "car 3 \"peyote\": field \"items\" must be a non-empty list, not []"},
        {R"({"points": [[0, 0, 0]]})", [&](JsonObject& o) { o.list("points", Need::Required, 2); },
         "car 3 \"peyote\": field \"points\" must be a list of at least 2 entries, not [[0,0,0]]"},
        {R"({"points": [1, 2, 3, 4]})", [&](JsonObject& o) { o.list("points", Need::Required, 1, 3); },
         "car 3 \"peyote\": field \"points\" must be a list of 1 to 3 entries, not [1,2,3,4]"},
        {R"({"circuits": [1]})", [&](JsonObject& o) { o.list("circuits", Need::Required, 3, 3); },
         "car 3 \"peyote\": field \"circuits\" must be a list of exactly 3 entries, not [1]"},
        {R"({"scenery": "beach"})",
         [&](JsonObject& o) {
             // The message lists the choices in the order given here.
             o.choice("scenery", s, {"town", "hills"});
         },
         "car 3 \"peyote\": field \"scenery\" must be one of \"town\", \"hills\", not \"beach\""},
        {R"({"scenery": 3})", [&](JsonObject& o) { o.choice("scenery", s, {"town"}); },
         "car 3 \"peyote\": field \"scenery\" must be one of \"town\", not 3"},
        {R"({"file": ""})", [&](JsonObject& o) { o.fileName("file", s); },
         "car 3 \"peyote\": field \"file\" must be the name of a file in the same folder, not \"\""},
        {R"({"file": "tracks/a.json"})", [&](JsonObject& o) { o.fileName("file", s); },
         "car 3 \"peyote\": field \"file\" must be the name of a file in the same folder, not "
         "\"tracks/a.json\""},
        {R"({"file": ".."})", [&](JsonObject& o) { o.fileName("file", s); },
         "car 3 \"peyote\": field \"file\" must be the name of a file in the same folder, not \"..\""},
        {R"({"file": "a\\b.json"})", [&](JsonObject& o) { o.fileName("file", s); },
         "car 3 \"peyote\": field \"file\" must be the name of a file in the same folder, not "
         "\"a\\\\b.json\""},
        {R"({"size": 1000})",
         [&](JsonObject& o) { o.number("size", f, NumberRange::positiveUpTo(1000, true)); },
         "car 3 \"peyote\": field \"size\" must be positive and below 1000, not 1000"},
        {R"({"name": "a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"})",
         [&](JsonObject& o) { o.integer("name", n); },
         "car 3 \"peyote\": field \"name\" must be a whole number, not "
         "\"a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9..."},
        {R"({"key": [1234567890, 1234567890, 1234567890, 1234567890]})",
         [&](JsonObject& o) { o.text("key", s); },
         "car 3 \"peyote\": field \"key\" must be a non-empty string, not "
         "[1234567890,1234567890,1234567890,123..."},
    };
    // The whole text is compared, so a change of wording in the reader must be made in the table
    // too. Long values are cut: the list of four numbers keeps 37 characters and gains three dots,
    // 40 in all. The text of accented letters, two bytes each in UTF-8, is cut between letters, so
    // the message never ends in half a character.
    for (const Case& c : cases) EXPECT_EQ(readOne(c), std::string("f.json: ") + c.message) << c.json;
}

TEST(JsonReader, GoodFieldsAreReadAndAbsentOptionalOnesKeepTheirDefaults) {
    JsonFile file("f.json");
    Json doc;
    ASSERT_TRUE(file.parse(R"({"mass": 1200, "price": 5000, "paint": [1, 0.5, 0], "glass": [0, 0, 1, 0.5],
                              "size": [1.8, 1.4, 4.3], "width": [8, 16], "closed": true, "name": "Futo"})",
                           doc));
    JsonObject o(file, doc);
    // drag starts at a value the JSON does not hold, so a read that wrote zero for the absent
    // field would show.
    float mass = 0, drag = 0.25f;
    int price = 0;
    glm::vec4 paint, glass;
    glm::vec3 size;
    glm::vec2 width;
    bool closed = false;
    std::string name;
    EXPECT_TRUE(o.number("mass", mass, NumberRange::positive()));
    // False here means that nothing was read, not that something is wrong: file.ok() below still
    // holds. Callers must ask the file for errors and not rely on the return value of an optional
    // read.
    EXPECT_FALSE(o.number("drag", drag, NumberRange::nonNegative(), Need::Optional));
    EXPECT_TRUE(o.integer("price", price));
    EXPECT_TRUE(o.colour("paint", paint));
    EXPECT_TRUE(o.colour("glass", glass));
    EXPECT_TRUE(o.vec3("size", size));
    EXPECT_TRUE(o.interval("width", width));
    EXPECT_TRUE(o.flag("closed", closed));
    EXPECT_TRUE(o.text("name", name));
    EXPECT_TRUE(file.ok()) << file.error();
    EXPECT_FLOAT_EQ(mass, 1200.0f);
    EXPECT_FLOAT_EQ(drag, 0.25f);
    EXPECT_EQ(price, 5000);
    // Three numbers were given, so alpha is filled in as 1; the four in "glass" are taken as they
    // stand.
    EXPECT_EQ(paint, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(glass, glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(width, glm::vec2(8.0f, 16.0f));
    EXPECT_TRUE(closed);
    EXPECT_EQ(name, "Futo");
}

// After the first problem, the later reads return false and write nothing, whether their fields
// are bad or good. A caller can therefore read a whole object in a row and check the file once at
// the end, but must not use the values before that check.
TEST(JsonReader, OnlyTheFirstProblemIsKeptAndAFailedReadLeavesItsValue) {
    JsonFile file("f.json");
    Json doc;
    ASSERT_TRUE(file.parse(R"({"mass": -1, "size": [1, 2, 3]})", doc));
    JsonObject o(file, doc, "car 0");
    float mass = 7.0f;
    glm::vec3 size(9.0f);
    EXPECT_FALSE(o.number("mass", mass, NumberRange::positive()));
    EXPECT_FALSE(o.number("torque", mass)); // missing too, but second
    EXPECT_FALSE(o.vec3("size", size));     // good, yet not read once the file has a problem
    EXPECT_FLOAT_EQ(mass, 7.0f);
    EXPECT_EQ(size, glm::vec3(9.0f));
    EXPECT_EQ(file.error(), "f.json: car 0: field \"mass\" must be positive, not -1");
}

TEST(JsonReader, TextThatIsNotJsonOrOverflowsAndFilesThatCannotBeReadAreRefused) {
    struct Bad {
        const char* text;
        // Only the beginning of the error, because some entries stop at the bracket where the
        // parser's details follow.
        const char* start;
    };
    // 1e999 is well-formed JSON but beyond a double, so it gets its own message instead of "not
    // valid JSON". In the last entry the column can be counted from 1: the opening brace is column
    // 1, the inner bracket 7, the digit 8, the comma 9, and the closing bracket, where a value
    // should stand, is 10. The line number counts from 1 as well.
    const Bad bad[] = {
        {R"({"cars": [ {"key": )", "f.json: not valid JSON ("},
        {R"({"mass": 1e999})", "f.json: holds a number too large to read ("},
        {R"({"mass": -1e999})", "f.json: holds a number too large to read ("},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "f.json: nests lists and objects deeper than 64 levels"},
        // The nesting is the problem even after an earlier fault.
        {"{\"a\": tru, \"b\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "f.json: nests lists and objects deeper than 64 levels"},
        {"{\"a\": [1,]\n}", "f.json: not valid JSON (line 1, column 10: expected a value)"},
    };
    for (const Bad& b : bad) {
        JsonFile file("f.json");
        Json doc;
        EXPECT_FALSE(file.parse(b.text, doc)) << b.text;
        // rfind with position 0 can match only at the very start, so this asks whether the error
        // begins with the expected text.
        EXPECT_EQ(file.error().rfind(b.start, 0), 0u) << file.error();
    }

    // The deepest nesting allowed parses, and brackets inside a string (escaped quotes too) are no nesting.
    const std::string deepest =
        std::string(JsonFile::kDeepestNesting, '[') + std::string(JsonFile::kDeepestNesting, ']');
    // The text value starts with an escaped quote, followed by 100 opening brackets. A depth count
    // that took that quote for the end of the string would see 100 levels and refuse good input.
    const std::string inText = "{\"name\": \"\\\"" + std::string(100, '[') + "\"}";
    for (const std::string& good : {deepest, inText}) {
        JsonFile file("f.json");
        Json doc;
        EXPECT_TRUE(file.parse(good, doc)) << file.error();
    }

    const std::filesystem::path dir = std::filesystem::path(KESTRUNE_BINARY_DIR) / "json_reader_test";
    // Creates the folder before it is used in two ways: as a path that exists but is no file, and
    // as the home of good.json. An existing folder from an earlier run is no error.
    std::filesystem::create_directories(dir);
    // An absent file and a folder get the same message, which names the full path.
    for (const std::filesystem::path& path : {dir / "missing.json", dir}) {
        JsonFile file(path.string());
        Json doc;
        EXPECT_FALSE(file.load(doc));
        EXPECT_EQ(file.error(), path.string() + ": cannot be read (missing or not a file)");
    }
    const std::filesystem::path good = dir / "good.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load() opens the file.
    std::ofstream(good) << R"({"mass": 1200})";
    JsonFile file(good.string());
    Json doc;
    EXPECT_TRUE(file.load(doc));
    EXPECT_EQ(doc["mass"], 1200);
}

TEST(NumberRanges, SayWhatTheyAccept) {
    EXPECT_EQ(NumberRange::any().describe(), "a number");
    EXPECT_EQ(NumberRange::positive().describe(), "positive");
    EXPECT_EQ(NumberRange::atLeast(2).describe(), "at least 2");
    EXPECT_EQ(NumberRange::between(0, 0.5).describe(), "between 0 and 0.5");
    // The two flags leave out the lower and the upper end, which turns "at least" into "above" and
    // "at most" into "below".
    EXPECT_EQ((NumberRange{-1, 1, true, true}).describe(), "above -1 and below 1");
    // A large bound is written out in full and not as 1e+05.
    EXPECT_EQ(NumberRange::positiveUpTo(1e5).describe(), "positive and at most 100000");
    // The lower end belongs to the range and the upper one does not: 0.5 passes and 1000 is
    // refused.
    EXPECT_EQ(NumberRange::fromBelow(0.5, 1000).describe(), "at least 0.5 and below 1000");
    EXPECT_TRUE(NumberRange::between(0, 1).contains(1.0));
    EXPECT_FALSE(NumberRange::positive().contains(0.0));
    // Even the widest range refuses NaN, which is neither above nor below any bound.
    EXPECT_FALSE(NumberRange::any().contains(std::nan("")));
}

TEST(JsonReader, FieldNamesFromTheFileStayOnOneLine) {
    JsonFile file("settings.json");
    // With an empty label the message goes straight from the file name to the field. The name
    // holds a real line break and quotes, which come out escaped, so one problem stays one line in
    // a log.
    file.fail("", "store\nPage \"x\"", "is no setting");
    EXPECT_EQ(file.error(), "settings.json: field \"store\\nPage \\\"x\\\"\" is no setting");
    EXPECT_EQ(engine::quoted("fu\nto"), "\"fu\\nto\"");
}
