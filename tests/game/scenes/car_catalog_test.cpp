// The car catalog: the shipped cars in showroom order, dearer faster, and broken files refused with a
// message.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/scenes/car_catalog.hpp"
#include "game/shared/profile_keys.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

// One row of the expected showroom: the key a car is stored under and its price.
struct ShowroomCar {
    const char* key;
    int price;
};
// The order matters as much as the content, since a car is chosen by its index. Moving a row would
// make a stored index mean another car: index 5 is the stinger here.
const ShowroomCar kShowroom[] = {
    {"bucaneer", 5000},  {"rapidgt", 110000}, {"zonda", 15000},     {"peyote", 20000},
    {"pecador", 35000},  {"stinger", 45000},  {"fasilade", 30000},  {"penumbra", 55000},
    {"voltic", 65000},   {"gauntlet", 40000}, {"cavalcade", 75000}, {"stingerxxl", 95000},
    {"futo", 50000},     {"comet", 140000},   {"vigero", 60000},    {"massacrio", 160000},
    {"phoenix", 180000}, {"surano", 210000},  {"comets", 240000},
};

TEST(CarCatalog, ShipsTheNineteenShowroomCarsInOrder) {
    const game::CarCatalog& c = cartest::catalog();
    ASSERT_TRUE(c.ok) << c.error;
    // The size is asserted before the loop, because the index also reaches into the expected table
    // and the list of profile keys.
    ASSERT_EQ(c.cars.size(), std::size(kShowroom));
    for (std::size_t i = 0; i < c.cars.size(); ++i) {
        // Each car carries its own place in the list, so the index stays known when a car is
        // passed around alone.
        EXPECT_EQ(c.cars[i].index, static_cast<int>(i));
        EXPECT_EQ(c.cars[i].key, kShowroom[i].key);
        EXPECT_EQ(c.cars[i].key, game::keys::cars[i]) << "the car's ownership key in the profile";
        EXPECT_EQ(c.cars[i].price, kShowroom[i].price) << kShowroom[i].key;
        EXPECT_FALSE(c.cars[i].name.empty());
    }
}

TEST(CarCatalog, DearerCarsAreFaster) {
    const game::CarCatalog& c = cartest::catalog();
    ASSERT_TRUE(c.ok) << c.error;
    // Every car is compared with every other, so the file need not be sorted by price. Only a
    // strictly lower price makes a demand: the bucaneer at 5000 must be slower than the zonda at
    // 15000, and must also have less torque for its mass.
    for (const game::CarModel& a : c.cars)
        for (const game::CarModel& b : c.cars)
            if (a.price < b.price) {
                EXPECT_LT(a.maxSpeed, b.maxSpeed) << a.key << " is cheaper than " << b.key;
                EXPECT_LT(a.torque / a.mass, b.torque / b.mass) << a.key << " pulls harder than " << b.key;
            }
}

TEST(CarCatalog, EachCarHasItsOwnBodyAndWheels) {
    const game::CarCatalog& c = cartest::catalog();
    ASSERT_TRUE(c.ok) << c.error;
    for (std::size_t i = 1; i < c.cars.size(); ++i) {
        // A car may share either its body size or its mass with the first car, but not both.
        const bool sameBody = c.cars[i].bodySize == c.cars[0].bodySize && c.cars[i].mass == c.cars[0].mass;
        EXPECT_FALSE(sameBody) << c.cars[i].key;
        // Left wheels on the left, front wheels in front.
        const auto& w = c.cars[i].wheelPositions;
        // The wheels come in a fixed order: left front, right front, left rear, right rear.
        // Negative x is left and larger z is further forward, and a file that swaps entries would
        // put steering or drive on the wrong wheels.
        EXPECT_LT(w[0].x, 0.0f);
        EXPECT_GT(w[1].x, 0.0f);
        EXPECT_GT(w[0].z, w[2].z);
    }
}

// A small valid file to break one field at a time.
nlohmann::json goodFile() {
    // Each call parses a new object, so a test can change its copy freely. Neither car gives a
    // wheel radius or a brake torque; both take them from the defaults, which makes the file
    // depend on the merge being done.
    return nlohmann::json::parse(R"({
      "defaults": { "wheel": { "radius": 0.35 }, "maxBrakeTorque": 2000 },
      "cars": [
        { "key": "bucaneer", "name": "Bucaneer", "price": 5000, "colour": [1, 0, 0], "bodySize": [1.8, 1.4, 4.3],
          "mass": 1200, "torque": 400, "maxSpeed": 110,
          "wheels": [[-0.8, -0.5, 1.3], [0.8, -0.5, 1.3], [-0.8, -0.5, -1.3], [0.8, -0.5, -1.3]] },
        { "key": "rapidgt", "name": "Rapid GT", "price": 110000, "colour": [0, 0, 1], "bodySize": [1.9, 1.2, 4.4],
          "mass": 1250, "torque": 600, "maxSpeed": 160,
          "wheels": [[-0.8, -0.4, 1.3], [0.8, -0.4, 1.3], [-0.8, -0.4, -1.3], [0.8, -0.4, -1.3]] }
      ]
    })");
}

TEST(CarCatalog, ReadsDefaultsUnderEachCar) {
    const game::CarCatalog c = game::parseCarCatalog(goodFile().dump(), "cars.json");
    ASSERT_TRUE(c.ok) << c.error;
    ASSERT_EQ(c.cars.size(), 2u);
    // Neither value is written in the car itself, so 2000 and 0.35 can only come from the
    // defaults.
    EXPECT_FLOAT_EQ(c.cars[1].maxBrakeTorque, 2000.0f);
    EXPECT_FLOAT_EQ(c.cars[1].wheelRadius, 0.35f);
    EXPECT_FLOAT_EQ(c.cars[1].wheelPositions[3].z, -1.3f);

    // A car's nested object overrides the shared one field by field; a null takes a shared field away.
    nlohmann::json j = goodFile();
    // The shared wheel gets a width and a friction curve, so that the merge can be followed
    // through two levels of nesting.
    j["defaults"]["wheel"]["width"] = 0.3;
    j["defaults"]["wheel"]["forwardFriction"] = {{"extremumSlip", 0.5}, {"stiffness", 1.5}};
    // The first car replaces only the width and the stiffness. The radius of 0.35 and the slip of
    // 0.5 must survive, which they would not if the whole wheel or the whole curve were replaced.
    j["cars"][0]["wheel"] = {{"width", 0.25}, {"forwardFriction", {{"stiffness", 2.0}}}};
    const game::CarCatalog merged = game::parseCarCatalog(j.dump(), "cars.json");
    ASSERT_TRUE(merged.ok) << merged.error;
    EXPECT_FLOAT_EQ(merged.cars[0].wheelRadius, 0.35f);
    EXPECT_FLOAT_EQ(merged.cars[0].wheelWidth, 0.25f);
    EXPECT_FLOAT_EQ(merged.cars[0].forwardFriction.extremumSlip, 0.5f);
    EXPECT_FLOAT_EQ(merged.cars[0].forwardFriction.stiffness, 2.0f);
    // The second car still sees the shared 0.3 and 1.5, so the merge for the first car must not
    // write into the defaults.
    EXPECT_FLOAT_EQ(merged.cars[1].wheelWidth, 0.3f);
    EXPECT_FLOAT_EQ(merged.cars[1].forwardFriction.stiffness, 1.5f);
    // The null removes the radius that the defaults supply. As the radius is required, the catalog
    // is refused, and the message names it by its full path.
    j["cars"][1]["wheel"] = {{"radius", nullptr}};
    const game::CarCatalog removed = game::parseCarCatalog(j.dump(), "cars.json");
    EXPECT_FALSE(removed.ok);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the message begins with the text. More may follow it.
    EXPECT_EQ(removed.error.rfind("cars.json: car 1 \"rapidgt\": field \"wheel.radius\" is missing", 0), 0u)
        << removed.error;
}

// One way to spoil the good file: a label for the test output, the change itself, and the
// beginning of the message it must cause.
struct BadCase {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    const char* message;
};

TEST(CarCatalog, RefusesABrokenCarNamingTheFileTheCarAndTheField) {
    // The messages count cars from 0 and add the key in quotes once it is known, so a car without
    // a key is named by number only. Nested fields are written as paths. A fault in the defaults
    // is reported for car 0, the first car it is merged into.
    const BadCase cases[] = {
        {"negative mass", [](nlohmann::json& j) { j["cars"][1]["mass"] = -5; },
         "cars.json: car 1 \"rapidgt\": field \"mass\" must be positive and at most 100000, not -5"},
        {"mass as text", [](nlohmann::json& j) { j["cars"][0]["mass"] = "heavy"; },
         "cars.json: car 0 \"bucaneer\": field \"mass\" must be a number, not \"heavy\""},
        {"three wheels", [](nlohmann::json& j) { j["cars"][1]["wheels"].erase(3); },
         "cars.json: car 1 \"rapidgt\": field \"wheels\" must be a list of exactly four wheels"},
        {"wheel not a point", [](nlohmann::json& j) { j["cars"][0]["wheels"][2] = "left"; },
         "cars.json: car 0 \"bucaneer\": field \"wheels[2]\" must be a list of three numbers"},
        {"key missing", [](nlohmann::json& j) { j["cars"][1].erase("key"); },
         "cars.json: car 1: field \"key\" is missing"},
        {"torque missing", [](nlohmann::json& j) { j["cars"][0].erase("torque"); },
         "cars.json: car 0 \"bucaneer\": field \"torque\" is missing"},
        {"price fractional", [](nlohmann::json& j) { j["cars"][0]["price"] = 5.5; },
         "cars.json: car 0 \"bucaneer\": field \"price\" must be a whole number, not 5.5"},
        {"wheel radius zero",
         [](nlohmann::json& j) {
             // A list of pairs that start with a string becomes a JSON object, so this gives the
             // car its own radius of 0 over the shared 0.35.
             j["cars"][1]["wheel"] = {{"radius", 0}};
         },
         "cars.json: car 1 \"rapidgt\": field \"wheel.radius\" must be positive and below 1000, not 0"},
        {"friction curve wrong type",
         [](nlohmann::json& j) { j["defaults"]["wheel"]["forwardFriction"] = 3; },
         "cars.json: car 0 \"bucaneer\": field \"wheel.forwardFriction\" must be an object"},
        {"body size short",
         [](nlohmann::json& j) {
             // Plain numbers in braces become a JSON array, here with two entries where three are
             // needed.
             j["cars"][0]["bodySize"] = {1.8, 1.4};
         },
         "cars.json: car 0 \"bucaneer\": field \"bodySize\" must be a list of three numbers"},
        {"repeated key", [](nlohmann::json& j) { j["cars"][1]["key"] = "bucaneer"; },
         "cars.json: car 1 \"bucaneer\": field \"key\" repeats an earlier car's key"},
        {"no cars", [](nlohmann::json& j) { j["cars"] = nlohmann::json::array(); },
         "cars.json: field \"cars\" must be a list of 1 to 100 entries, not []"},
    };
    for (const BadCase& c : cases) {
        // Each case starts from a new copy, so a change made by one case cannot cause the error
        // expected of another.
        nlohmann::json j = goodFile();
        c.breakIt(j);
        const game::CarCatalog catalog = game::parseCarCatalog(j.dump(), "cars.json");
        EXPECT_FALSE(catalog.ok) << c.what;
        // One bad car refuses the whole file: even when only the second is broken, the valid first
        // one is not handed out.
        EXPECT_TRUE(catalog.cars.empty()) << c.what;
        EXPECT_EQ(catalog.error.rfind(c.message, 0), 0u) << c.what << ": " << catalog.error;
    }
}

TEST(CarCatalog, RefusesMalformedAndMissingFiles) {
    // The text breaks off in the middle of a car, so parsing fails before any field is looked at.
    // The message still begins with the name the caller gave.
    const game::CarCatalog malformed = game::parseCarCatalog("{ \"cars\": [ {\"key\": ", "content/cars.json");
    EXPECT_FALSE(malformed.ok);
    EXPECT_EQ(malformed.error.rfind("content/cars.json: not valid JSON", 0), 0u) << malformed.error;

    // A number past any double used to escape the loader as an exception and end the game.
    nlohmann::json j = goodFile();
    std::string text = j.dump();
    // The number is put into the written text, because a JSON value in memory could not hold it:
    // 1e999 is far beyond the largest double, about 1.8e308. The first "1200" in the text is the
    // bucaneer's mass.
    text.replace(text.find("1200"), 4, "1e999");
    const game::CarCatalog overflow = game::parseCarCatalog(text, "content/cars.json");
    EXPECT_FALSE(overflow.ok);
    EXPECT_EQ(overflow.error.rfind("content/cars.json: holds a number too large to read", 0), 0u)
        << overflow.error;

    // The directory in this path does not exist either, so reading must fail. The message has to
    // begin with the path as it was passed in.
    const std::string missingPath = std::string(KESTRUNE_BINARY_DIR) + "/no-such-dir/cars.json";
    const game::CarCatalog missing = game::loadCarCatalog(missingPath);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error.rfind(missingPath + ": cannot be read", 0), 0u) << missing.error;
}

} // namespace
