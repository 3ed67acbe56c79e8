// Reading content/cars.json: a shared "defaults" block merged under each car, then every field checked.
#include "game/scenes/car_catalog.hpp"

#include "game/scenes/content_file.hpp"

#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {

using nlohmann::json;

namespace {

// Reads one car's fields and keeps the first problem, worded with the file and the car.
class FieldReader {
public:
    FieldReader(const json& car, const std::string& file, int index) : car(car), file(file), index(index) {}

    bool failed() const { return !error.empty(); }
    const std::string& message() const { return error; }
    void setName(const std::string& key) { label = key; }

    void fail(const std::string& field, const std::string& problem) {
        if (failed()) return;
        std::ostringstream out;
        out << file << ": car " << index;
        if (!label.empty()) out << " \"" << label << "\"";
        out << ": field \"" << field << "\" " << problem;
        error = out.str();
    }

    const json* find(const json& where, const std::string& field, const std::string& path, bool required) {
        auto it = where.find(field);
        if (it == where.end() || it->is_null()) {
            if (required) fail(path, "is missing");
            return nullptr;
        }
        return &*it;
    }

    void text(const std::string& field, std::string& out) {
        const json* v = find(car, field, field, true);
        if (!v) return;
        if (!v->is_string() || v->get<std::string>().empty())
            return fail(field, "must be a non-empty string");
        out = v->get<std::string>();
    }

    void integer(const std::string& field, int& out, int minimum) {
        const json* v = find(car, field, field, true);
        if (!v) return;
        if (!v->is_number_integer()) return fail(field, "must be a whole number");
        const long long n = v->get<long long>();
        if (n < minimum || n > 2000000000LL)
            return fail(field, "must be at least " + std::to_string(minimum));
        out = static_cast<int>(n);
    }

    enum class Range { Positive, NonNegative, Any };

    void number(const json& where, const std::string& field, const std::string& path, float& out, Range range,
                bool required = false) {
        const json* v = find(where, field, path, required);
        if (!v) return;
        if (!v->is_number()) return fail(path, "must be a number");
        const double d = v->get<double>();
        if (range == Range::Positive && !(d > 0.0)) return fail(path, "must be positive");
        if (range == Range::NonNegative && !(d >= 0.0)) return fail(path, "must not be negative");
        out = static_cast<float>(d);
    }
    void number(const std::string& field, float& out, Range range, bool required = false) {
        number(car, field, field, out, range, required);
    }

    bool vec3(const json& v, const std::string& path, glm::vec3& out, Range range) {
        if (!v.is_array() || v.size() != 3) {
            fail(path, "must be a list of three numbers");
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) {
                fail(path, "must be a list of three numbers");
                return false;
            }
            const double d = v[i].get<double>();
            if (range == Range::Positive && !(d > 0.0)) {
                fail(path, "must hold positive numbers");
                return false;
            }
            if (range == Range::NonNegative && !(d >= 0.0)) {
                fail(path, "must not hold negative numbers");
                return false;
            }
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    void vec3(const std::string& field, glm::vec3& out, Range range, bool required) {
        if (const json* v = find(car, field, field, required)) vec3(*v, field, out, range);
    }

    void curve(const json& wheel, const std::string& field, engine::WheelFrictionCurve& c) {
        const std::string path = "wheel." + field;
        const json* v = find(wheel, field, path, false);
        if (!v) return;
        if (!v->is_object()) return fail(path, "must be an object");
        number(*v, "extremumSlip", path + ".extremumSlip", c.extremumSlip, Range::Positive);
        number(*v, "extremumValue", path + ".extremumValue", c.extremumValue, Range::NonNegative);
        number(*v, "asymptoteSlip", path + ".asymptoteSlip", c.asymptoteSlip, Range::Positive);
        number(*v, "asymptoteValue", path + ".asymptoteValue", c.asymptoteValue, Range::NonNegative);
        number(*v, "stiffness", path + ".stiffness", c.stiffness, Range::NonNegative);
        if (!failed() && c.asymptoteSlip < c.extremumSlip)
            fail(path + ".asymptoteSlip", "must not be below extremumSlip");
    }

private:
    const json& car;
    const std::string& file;
    int index;
    std::string label;
    std::string error;
};

CarModel readCar(const json& car, const std::string& file, int index, std::string& error) {
    CarModel model;
    model.index = index;
    FieldReader r(car, file, index);
    using Range = FieldReader::Range;

    r.text("key", model.key);
    if (!r.failed()) r.setName(model.key);
    r.text("name", model.name);
    r.integer("price", model.price, 0);
    r.vec3("colour", model.colour, Range::NonNegative, true);

    r.vec3("bodySize", model.bodySize, Range::Positive, true);
    r.number("mass", model.mass, Range::Positive, true);
    r.vec3("centerOfMass", model.centerOfMass, Range::Any, false);
    r.number("drag", model.drag, Range::NonNegative);
    r.number("angularDrag", model.angularDrag, Range::NonNegative);
    r.number("bodyFriction", model.bodyFriction, Range::NonNegative);
    r.number("bodyBounciness", model.bodyBounciness, Range::NonNegative);
    if (!r.failed() && model.bodyBounciness > 1.0f) r.fail("bodyBounciness", "must lie between 0 and 1");

    r.number("torque", model.torque, Range::Positive, true);
    r.number("maxSpeed", model.maxSpeed, Range::Positive, true);
    r.number("maxBrakeTorque", model.maxBrakeTorque, Range::NonNegative, true);
    r.number("maxSteerAngle", model.maxSteerAngle, Range::Positive);
    r.number("antiRoll", model.antiRollForce, Range::NonNegative);

    if (const json* wheel = r.find(car, "wheel", "wheel", true)) {
        if (!wheel->is_object()) {
            r.fail("wheel", "must be an object");
        } else {
            r.number(*wheel, "radius", "wheel.radius", model.wheelRadius, Range::Positive, true);
            r.number(*wheel, "width", "wheel.width", model.wheelWidth, Range::Positive);
            r.number(*wheel, "mass", "wheel.mass", model.wheelMass, Range::Positive);
            r.number(*wheel, "suspensionDistance", "wheel.suspensionDistance", model.suspensionDistance,
                     Range::Positive);
            r.number(*wheel, "spring", "wheel.spring", model.suspensionSpring.spring, Range::Positive);
            r.number(*wheel, "damper", "wheel.damper", model.suspensionSpring.damper, Range::NonNegative);
            r.number(*wheel, "targetPosition", "wheel.targetPosition", model.suspensionSpring.targetPosition,
                     Range::NonNegative);
            if (!r.failed() && model.suspensionSpring.targetPosition > 1.0f)
                r.fail("wheel.targetPosition", "must lie between 0 and 1");
            r.curve(*wheel, "forwardFriction", model.forwardFriction);
            r.curve(*wheel, "sidewaysFriction", model.sidewaysFriction);
        }
    }

    if (const json* wheels = r.find(car, "wheels", "wheels", true)) {
        if (!wheels->is_array())
            r.fail("wheels", "must be a list of four wheel positions");
        else if (wheels->size() != 4)
            r.fail("wheels",
                   "must list exactly four wheels (left front, right front, left back, right back), not " +
                       std::to_string(wheels->size()));
        else
            for (int i = 0; i < 4 && !r.failed(); ++i)
                r.vec3((*wheels)[i], "wheels[" + std::to_string(i) + "]", model.wheelPositions[i],
                       Range::Any);
    }

    if (r.failed()) error = r.message();
    return model;
}

} // namespace

CarCatalog parseCarCatalog(std::string_view text, const std::string& file) {
    CarCatalog out;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        out.error = file + ": not valid JSON (" + e.what() + ")";
        return out;
    }
    if (!doc.is_object()) {
        out.error = file + ": must hold an object with a \"cars\" list";
        return out;
    }
    json defaults = json::object();
    if (auto it = doc.find("defaults"); it != doc.end()) {
        if (!it->is_object()) {
            out.error = file + ": field \"defaults\" must be an object";
            return out;
        }
        defaults = *it;
    }
    auto cars = doc.find("cars");
    if (cars == doc.end() || !cars->is_array() || cars->empty()) {
        out.error = file + ": field \"cars\" must be a non-empty list of cars";
        return out;
    }

    std::set<std::string> keys;
    for (std::size_t i = 0; i < cars->size(); ++i) {
        const json& entry = (*cars)[i];
        const int index = static_cast<int>(i);
        if (!entry.is_object()) {
            out.error = file + ": car " + std::to_string(index) + " must be an object";
            return out;
        }
        // Each car's own fields win over the shared block; nested objects merge field by field.
        json merged = defaults;
        merged.merge_patch(entry);
        std::string error;
        CarModel model = readCar(merged, file, index, error);
        if (error.empty() && !keys.insert(model.key).second)
            error = file + ": car " + std::to_string(index) + " \"" + model.key +
                    "\": field \"key\" repeats an earlier car's key";
        if (!error.empty()) {
            out.error = error;
            out.cars.clear(); // all or nothing: a scene never gets half a catalog
            return out;
        }
        out.cars.push_back(std::move(model));
    }
    out.ok = true;
    return out;
}

CarCatalog loadCarCatalog(const std::string& path) {
    CarCatalog out;
    std::optional<std::string> text = readContentFile(path, out.error);
    if (!text) return out;
    return parseCarCatalog(*text, path);
}

std::string defaultCarCatalogPath() {
    return contentPath("cars.json");
}

} // namespace game
