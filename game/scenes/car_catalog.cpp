// Reading content/cars.json: a shared "defaults" block merged under each car, then every field checked.
#include "game/scenes/car_catalog.hpp"

#include <cstdio>
#include <set>

#include "engine/data/json_reader.hpp"
#include "engine/data/text_file.hpp"
#include "game/scenes/content_file.hpp"
#include "game/scenes/content_ranges.hpp"

namespace game {

using engine::JsonObject;
using engine::Need;
using engine::NumberRange;
using nlohmann::json;
using namespace ranges;

namespace {

// Far beyond any car, near enough that the physics stays finite.
constexpr std::size_t kMostCars = 100;
// The upper bound also keeps the price within a 32-bit int, which holds a little over 2.1e9.
constexpr NumberRange kPrice = NumberRange::between(0, 1e9);       // coins
constexpr NumberRange kMass = NumberRange::positiveUpTo(1e5);      // kg
constexpr NumberRange kWheelMass = NumberRange::positiveUpTo(1e4); // kg
// Zero must stay refused here, because engineVoice divides by the torque.
constexpr NumberRange kTorque = NumberRange::positiveUpTo(1e5);    // N m
constexpr NumberRange kBrakeTorque = NumberRange::between(0, 1e6); // N m
constexpr NumberRange kTopSpeed = NumberRange::positiveUpTo(1000); // speed-measure units
constexpr NumberRange kSteer = NumberRange::positiveUpTo(90);      // degrees
constexpr NumberRange kAntiRoll = NumberRange::between(0, 1e7);    // N
constexpr NumberRange kDrag = NumberRange::between(0, 100);        // per second
constexpr NumberRange kSpring = NumberRange::positiveUpTo(1e8);    // N/m
constexpr NumberRange kDamper = NumberRange::between(0, 1e7);      // N s/m
constexpr NumberRange kSlip = NumberRange::positiveUpTo(100);      // slip ratio
constexpr NumberRange kGrip = NumberRange::between(0, 100);        // force factor
constexpr NumberRange kFriction = NumberRange::between(0, 10);     // Coulomb coefficient

// Formats with %g so messages show 0.4 where std::to_string would give 0.400000.
std::string shortNumber(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(v));
    return buffer;
}

void readCurve(JsonObject& wheel, const char* field, engine::WheelFrictionCurve& c) {
    std::optional<JsonObject> curve = wheel.object(field, Need::Optional);
    // Without a curve block the model keeps the curve it was built with.
    if (!curve) return;
    curve->number("extremumSlip", c.extremumSlip, kSlip, Need::Optional);
    curve->number("extremumValue", c.extremumValue, kGrip, Need::Optional);
    curve->number("asymptoteSlip", c.asymptoteSlip, kSlip, Need::Optional);
    curve->number("asymptoteValue", c.asymptoteValue, kGrip, Need::Optional);
    curve->number("stiffness", c.stiffness, kGrip, Need::Optional);
    // Compares the values as they stand after reading, so a file that gives only one of the two
    // slips is checked against the value already in the curve for the other. An extremum of 0.4
    // with an asymptote of 0.2 is refused, while equal slips pass. The ok test comes first so that
    // an earlier error is not followed by a second one based on a field that failed to read.
    if (curve->file().ok() && c.asymptoteSlip < c.extremumSlip)
        curve->fail("asymptoteSlip", "must not be below extremumSlip (" + shortNumber(c.extremumSlip) +
                                         "), not " + shortNumber(c.asymptoteSlip));
}

// Like the other readers here, this returns nothing on failure: errors gather in the JsonFile, and
// parseCarCatalog checks it once the whole car has been read.
void readWheel(JsonObject& car, CarModel& model) {
    std::optional<JsonObject> wheel = car.object("wheel");
    if (!wheel) return;
    wheel->number("radius", model.wheelRadius, kSize);
    wheel->number("width", model.wheelWidth, kSize, Need::Optional);
    wheel->number("mass", model.wheelMass, kWheelMass, Need::Optional);
    wheel->number("suspensionDistance", model.suspensionDistance, kSize, Need::Optional);
    wheel->number("spring", model.suspensionSpring.spring, kSpring, Need::Optional);
    wheel->number("damper", model.suspensionSpring.damper, kDamper, Need::Optional);
    wheel->number("targetPosition", model.suspensionSpring.targetPosition, kFraction, Need::Optional);
    readCurve(*wheel, "forwardFriction", model.forwardFriction);
    readCurve(*wheel, "sidewaysFriction", model.sidewaysFriction);
}

void readWheelPositions(JsonObject& car, CarModel& model) {
    const json* wheels = car.find("wheels");
    if (!wheels) return;
    // The model holds exactly four mount points and the loop below indexes all of them. The order
    // carries meaning, since nothing in an entry says which corner it belongs to.
    if (!wheels->is_array() || wheels->size() != 4) {
        car.expected("wheels",
                     "a list of exactly four wheels (left front, right front, left back, right back)",
                     *wheels);
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) car.vec3At("wheels", i, model.wheelPositions[i], kOffset);
}

// The car is named by its index until its key has been read, then by both. Its own fields win over the
// shared block; nested objects merge field by field.
CarModel readCar(engine::JsonFile& file, const json& entry, const json& defaults, int index) {
    CarModel model;
    model.index = index;
    const std::string number = "car " + std::to_string(index);
    JsonObject unnamed(file, entry, number, {}, &defaults);
    // Without a key there is no proper name for later messages, so the half-filled model goes back
    // at once and the caller drops it on seeing the file's error.
    if (!unnamed.text("key", model.key)) return model;
    // The same entry is wrapped again under its fuller name, so that later errors read like: car 3
    // "peyote".
    JsonObject car(file, entry, number + " " + engine::quoted(model.key), {}, &defaults);

    car.text("name", model.name);
    car.integer("price", model.price, kPrice);
    // The colour is read with four components and the model keeps the first three, so alpha is
    // dropped.
    glm::vec4 colour;
    if (car.colour("colour", colour)) model.colour = glm::vec3(colour);

    car.vec3("bodySize", model.bodySize, kSize);
    car.number("mass", model.mass, kMass);
    car.vec3("centerOfMass", model.centerOfMass, kOffset, Need::Optional);
    car.number("drag", model.drag, kDrag, Need::Optional);
    car.number("angularDrag", model.angularDrag, kDrag, Need::Optional);
    car.number("bodyFriction", model.bodyFriction, kFriction, Need::Optional);
    car.number("bodyBounciness", model.bodyBounciness, kFraction, Need::Optional);

    car.number("torque", model.torque, kTorque);
    car.number("maxSpeed", model.maxSpeed, kTopSpeed);
    car.number("maxBrakeTorque", model.maxBrakeTorque, kBrakeTorque);
    car.number("maxSteerAngle", model.maxSteerAngle, kSteer, Need::Optional);
    car.number("antiRoll", model.antiRollForce, kAntiRoll, Need::Optional);

    readWheel(car, model);
    readWheelPositions(car, model);
    return model;
}

} // namespace

// Parses the text, then reads the cars one by one and stops at the first error, so the message
// concerns the first bad car. Each failing exit goes through refuse, and ok turns true only after
// the last car has passed. A car's index is its place in the list, which makes the order of the
// file the showroom order: moving an entry changes which car a stored "playerCar" value means.
CarCatalog parseCarCatalog(std::string_view text, const std::string& fileName) {
    CarCatalog out;
    engine::JsonFile file(fileName);
    json doc;
    auto refuse = [&] {
        out.error = file.error();
        out.cars.clear(); // all or nothing: a scene never gets half a catalog
        return out;
    };
    if (!file.parse(text, doc)) return refuse();
    if (!doc.is_object()) {
        file.failFile("must hold an object with a \"cars\" list");
        return refuse();
    }
    JsonObject top(file, doc);
    const json none = json::object();
    // An empty object stands in when there is no defaults block, so readCar always has something
    // to merge under the entry.
    const json* defaults = &none;
    if (std::optional<JsonObject> d = top.object("defaults", Need::Optional)) defaults = &d->json();
    // An empty list is refused too: a catalog needs at least one car and may hold at most
    // kMostCars.
    const json* cars = top.list("cars", Need::Required, 1, kMostCars);
    if (!cars) return refuse();

    std::set<std::string> keys;
    for (std::size_t i = 0; i < cars->size(); ++i) {
        const int index = static_cast<int>(i);
        const json& entry = (*cars)[i];
        if (!entry.is_object()) {
            top.expected("cars[" + std::to_string(i) + "]", "an object", entry);
            return refuse();
        }
        CarModel model = readCar(file, entry, *defaults, index);
        // The ok test must come first, since a car that failed to read may have an empty or
        // partial key that should not enter the set. insert reports false in second when the key
        // is already there, and as the key is where ownership is stored, two cars sharing one
        // would be owned together.
        if (file.ok() && !keys.insert(model.key).second)
            file.fail("car " + std::to_string(index) + " " + engine::quoted(model.key), "key",
                      "repeats an earlier car's key");
        if (!file.ok()) return refuse();
        out.cars.push_back(std::move(model));
    }
    out.ok = true;
    return out;
}

CarCatalog loadCarCatalog(const std::string& path) {
    CarCatalog out;
    // A failed read leaves its reason in out.error, and the catalog goes back with ok still false
    // and no cars.
    std::optional<std::string> text = engine::readTextFile(path, out.error);
    if (!text) return out;
    return parseCarCatalog(*text, path);
}

std::string defaultCarCatalogPath() {
    return contentPath("cars.json");
}

} // namespace game
