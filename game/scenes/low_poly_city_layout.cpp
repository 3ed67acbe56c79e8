// Reading the town layout: streets, ramp, brake zone, checkpoints and spawn, each field checked.
#include "game/scenes/low_poly_city_layout.hpp"

#include "game/scenes/content_file.hpp"

#include <nlohmann/json.hpp>

namespace game {

using nlohmann::json;

namespace {

struct Reader {
    const std::string& file;
    std::string error;

    bool fail(const std::string& field, const std::string& problem) {
        if (error.empty()) error = file + ": field \"" + field + "\" " + problem;
        return false;
    }
    const json* get(const json& o, const char* key, const std::string& path) {
        auto it = o.find(key);
        if (it == o.end()) {
            fail(path, "is missing");
            return nullptr;
        }
        return &*it;
    }
    bool number(const json& o, const char* key, const std::string& path, float& out, bool positive = false) {
        const json* v = get(o, key, path);
        if (!v) return false;
        if (!v->is_number()) return fail(path, "must be a number");
        out = v->get<float>();
        if (positive && !(out > 0.0f)) return fail(path, "must be positive");
        return true;
    }
    bool vec3(const json& v, const std::string& path, glm::vec3& out) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return fail(path, "must be a list of three numbers");
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }
    bool vec3(const json& o, const char* key, const std::string& path, glm::vec3& out) {
        const json* v = get(o, key, path);
        return v && vec3(*v, path, out);
    }
    bool box(const json& o, const std::string& path, CityBox& out, const glm::vec3* sharedSize) {
        if (!o.is_object()) return fail(path, "must be an object");
        if (!vec3(o, "position", path + ".position", out.position)) return false;
        if (!number(o, "yaw", path + ".yaw", out.yaw)) return false;
        if (sharedSize && !o.contains("size")) {
            out.size = *sharedSize;
            return true;
        }
        if (!vec3(o, "size", path + ".size", out.size)) return false;
        if (!(out.size.x > 0.0f && out.size.y > 0.0f && out.size.z > 0.0f))
            return fail(path + ".size", "must hold positive numbers");
        return true;
    }
};

} // namespace

CityLayout parseCityLayout(std::string_view text, const std::string& file) {
    CityLayout out;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        out.error = file + ": not valid JSON (" + e.what() + ")";
        return out;
    }
    Reader r{file, {}};
    auto done = [&]() {
        out.error = r.error;
        out.ok = r.error.empty();
        return out;
    };
    if (!doc.is_object()) {
        r.fail("streets", "is missing (the file must hold an object)");
        return done();
    }

    if (const json* g = r.get(doc, "ground", "ground")) {
        glm::vec2 size{0.0f};
        const json* s = r.get(*g, "size", "ground.size");
        if (s && s->is_array() && s->size() == 2 && (*s)[0].is_number() && (*s)[1].is_number())
            size = {(*s)[0].get<float>(), (*s)[1].get<float>()};
        else if (s)
            r.fail("ground.size", "must be a list of two numbers");
        if (size.x > 0.0f && size.y > 0.0f)
            out.groundSize = size;
        else if (r.error.empty())
            r.fail("ground.size", "must hold positive numbers");
        r.number(*g, "y", "ground.y", out.groundY);
    }

    if (const json* streets = r.get(doc, "streets", "streets")) {
        if (!streets->is_array())
            r.fail("streets", "must be a list");
        else
            for (std::size_t i = 0; i < streets->size() && r.error.empty(); ++i) {
                const json& s = (*streets)[i];
                const std::string path = "streets[" + std::to_string(i) + "]";
                CityStreet street;
                if (!s.is_object()) {
                    r.fail(path, "must be an object");
                    break;
                }
                if (auto n = s.find("name"); n != s.end() && n->is_string())
                    street.name = n->get<std::string>();
                r.number(s, "width", path + ".width", street.width, true);
                if (auto c = s.find("closed"); c != s.end() && c->is_boolean())
                    street.closed = c->get<bool>();
                const json* pts = r.get(s, "points", path + ".points");
                if (pts && (!pts->is_array() || pts->size() < 2))
                    r.fail(path + ".points", "must list at least two points");
                else if (pts)
                    for (std::size_t k = 0; k < pts->size() && r.error.empty(); ++k) {
                        glm::vec3 p;
                        if (r.vec3((*pts)[k], path + ".points[" + std::to_string(k) + "]", p))
                            street.points.push_back(p);
                    }
                out.streets.push_back(std::move(street));
            }
    }

    if (const json* ramp = r.get(doc, "ramp", "ramp")) {
        r.vec3(*ramp, "position", "ramp.position", out.ramp.position);
        r.number(*ramp, "yaw", "ramp.yaw", out.ramp.yaw);
        r.number(*ramp, "width", "ramp.width", out.ramp.width, true);
        r.number(*ramp, "length", "ramp.length", out.ramp.length, true);
        r.number(*ramp, "height", "ramp.height", out.ramp.height, true);
    }

    if (const json* zone = r.get(doc, "brakeZone", "brakeZone"))
        r.box(*zone, "brakeZone", out.brakeZone, nullptr);

    if (const json* cps = r.get(doc, "checkpoints", "checkpoints")) {
        glm::vec3 size{1.0f};
        const json* items = cps->is_object() ? r.get(*cps, "items", "checkpoints.items") : nullptr;
        if (!cps->is_object())
            r.fail("checkpoints", "must be an object");
        else if (r.vec3(*cps, "size", "checkpoints.size", size) && items) {
            if (!items->is_array() || items->empty())
                r.fail("checkpoints.items", "must be a non-empty list");
            else
                for (std::size_t i = 0; i < items->size() && r.error.empty(); ++i) {
                    CityBox b;
                    if (r.box((*items)[i], "checkpoints.items[" + std::to_string(i) + "]", b, &size))
                        out.checkpoints.push_back(b);
                }
        }
    }

    if (const json* spawn = r.get(doc, "spawn", "spawn")) {
        r.vec3(*spawn, "position", "spawn.position", out.spawnPosition);
        r.number(*spawn, "yaw", "spawn.yaw", out.spawnYaw);
    }
    return done();
}

CityLayout loadCityLayout(const std::string& path) {
    CityLayout out;
    std::optional<std::string> text = readContentFile(path, out.error);
    if (!text) return out;
    return parseCityLayout(*text, path);
}

std::string defaultCityLayoutPath() {
    return contentPath("low_poly_city.json");
}

} // namespace game
