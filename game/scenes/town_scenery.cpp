// The look of the free-drive town: roads with markings, buildings, trees, lamp posts and the ramp's look.
#include "game/scenes/town_scenery.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/road_ribbon.hpp"
#include "game/scenes/car_catalog.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/low_poly_city_layout.hpp"

namespace game {

namespace {

// ---- The parts of the street layout the scenery reads ----

struct Street {
    std::vector<glm::vec3> points; // a closed street repeats its first point at the end
    float width = 10.0f;
    bool closed = false;
};

struct Box {
    bool present = false;
    glm::vec3 position{0.0f}; // centre of the footprint, on the ground
    glm::vec3 size{1.0f};
    float yaw = 0.0f; // degrees about +Y
};

struct TownLayout {
    glm::vec2 groundSize{0.0f}; // 0: fitted round the streets
    std::vector<Street> streets;
    Box ramp;
    Box brakeZone;
    glm::vec3 spawn{0.0f};
    float spawnYaw = 0.0f;
};

TownLayout fromCity(const CityLayout& city) {
    TownLayout out;
    out.groundSize = city.groundSize;
    for (const CityStreet& s : city.streets) {
        if (s.points.size() < 2 || !(s.width > 0.0f)) continue;
        Street street;
        street.width = s.width;
        street.closed = s.closed;
        street.points = s.points;
        if (street.closed) street.points.push_back(street.points.front());
        out.streets.push_back(std::move(street));
    }
    out.ramp.present = city.ramp.length > 0.0f && city.ramp.height > 0.0f;
    out.ramp.position = city.ramp.position;
    out.ramp.size = glm::vec3(city.ramp.width, city.ramp.height, city.ramp.length);
    out.ramp.yaw = city.ramp.yaw;
    out.brakeZone.present = city.brakeZone.size.x > 0.0f && city.brakeZone.size.z > 0.0f;
    out.brakeZone.position = glm::vec3(city.brakeZone.position.x, city.groundY, city.brakeZone.position.z);
    out.brakeZone.size = city.brakeZone.size;
    out.brakeZone.yaw = city.brakeZone.yaw;
    out.spawn = city.spawnPosition;
    out.spawnYaw = city.spawnYaw;
    return out;
}

// ---- Plane geometry on the ground (x, z) ----

glm::vec2 flat(const glm::vec3& p) {
    return {p.x, p.z};
}

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? engine::mathf::clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float distanceToStreet(glm::vec2 p, const Street& s) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i)
        best = std::min(best, distanceToSegment(p, flat(s.points[i]), flat(s.points[i + 1])));
    return best;
}

// How far a point is from the nearest carriageway edge of any street but `except` (negative: on it).
float clearance(glm::vec2 p, const std::vector<Street>& streets, int except = -1) {
    float best = 1e9f;
    for (std::size_t i = 0; i < streets.size(); ++i)
        if (static_cast<int>(i) != except)
            best = std::min(best, distanceToStreet(p, streets[i]) - streets[i].width * 0.5f);
    return best;
}

// A rectangle on the ground, turned by yaw: the footprint of a building, the ramp or a park tree.
struct Footprint {
    glm::vec2 centre{0.0f};
    glm::vec2 half{1.0f};
    float yaw = 0.0f; // degrees

    glm::vec2 axisX() const {
        float r = yaw * engine::mathf::Deg2Rad;
        return {std::cos(r), -std::sin(r)};
    }
    glm::vec2 axisZ() const {
        float r = yaw * engine::mathf::Deg2Rad;
        return {std::sin(r), std::cos(r)};
    }
    // Points round the edge and the middle: enough to keep a block off the streets.
    template <class F> void forEachSample(F&& f) const {
        const glm::vec2 ax = axisX() * half.x, az = axisZ() * half.y;
        for (int i = -2; i <= 2; ++i)
            for (int k = -2; k <= 2; ++k)
                if (std::abs(i) == 2 || std::abs(k) == 2 || (i == 0 && k == 0))
                    f(centre + ax * (i * 0.5f) + az * (k * 0.5f));
    }
};

bool overlaps(const Footprint& a, const Footprint& b, float margin) {
    // Separating axes of two rectangles: the two axes of each.
    const glm::vec2 axes[4] = {a.axisX(), a.axisZ(), b.axisX(), b.axisZ()};
    const glm::vec2 d = b.centre - a.centre;
    for (const glm::vec2& n : axes) {
        float ra =
            a.half.x * std::fabs(glm::dot(a.axisX(), n)) + a.half.y * std::fabs(glm::dot(a.axisZ(), n));
        float rb =
            b.half.x * std::fabs(glm::dot(b.axisX(), n)) + b.half.y * std::fabs(glm::dot(b.axisZ(), n));
        if (std::fabs(glm::dot(d, n)) > ra + rb + margin) return false;
    }
    return true;
}

float minClearance(const Footprint& f, const std::vector<Street>& streets) {
    float best = 1e9f;
    f.forEachSample([&](glm::vec2 p) { best = std::min(best, clearance(p, streets)); });
    return best;
}

// Position and direction at a distance along a street.
struct Station {
    glm::vec3 position;
    glm::vec3 direction; // unit, horizontal
    glm::vec3 side;      // unit, to the right of the direction
};

float streetLength(const Street& s) {
    float len = 0.0f;
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i) len += glm::distance(s.points[i], s.points[i + 1]);
    return len;
}

Station stationAt(const Street& s, float distance) {
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
        const glm::vec3 a = s.points[i], b = s.points[i + 1];
        const float len = glm::distance(a, b);
        if (distance <= len || i + 2 == s.points.size()) {
            glm::vec3 dir = len > 0.0f ? (b - a) / len : glm::vec3(0, 0, 1);
            dir.y = 0.0f;
            dir = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
            const float t = len > 0.0f ? engine::mathf::clamp01(distance / len) : 0.0f;
            return {a + (b - a) * t, dir, glm::vec3(dir.z, 0.0f, -dir.x)};
        }
        distance -= len;
    }
    return {s.points.front(), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)};
}

float yawOf(const glm::vec3& dir) {
    return std::atan2(dir.x, dir.z) * engine::mathf::Rad2Deg;
}

glm::mat4 place(const glm::vec3& position, float yawDegrees, const glm::vec3& scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, yawDegrees * engine::mathf::Deg2Rad, glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

// A low-poly cone along +Y with its base on the origin: tree crowns.
engine::Mesh makeCone(float radius, float height, int segments) {
    engine::Mesh m;
    const glm::vec4 white(1.0f);
    const float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * 3.14159265f * i / segments, a1 = 2.0f * 3.14159265f * (i + 1) / segments;
        const float am = (a0 + a1) * 0.5f;
        const glm::vec3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const glm::vec3 p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        // Flat faces: each facet its own normal, the crisp look of the rest of the town.
        const glm::vec3 n = glm::normalize(glm::vec3(std::sin(am), slope, std::cos(am)));
        const auto a = m.addVertex(p0, n, white), b = m.addVertex(glm::vec3(0, height, 0), n, white),
                   c = m.addVertex(p1, n, white);
        m.addTriangle(a, c, b);
        const glm::vec3 down(0, -1, 0);
        const auto d = m.addVertex(glm::vec3(0), down, white), e = m.addVertex(p1, down, white),
                   f = m.addVertex(p0, down, white);
        m.addTriangle(d, e, f);
    }
    m.markChanged();
    return m;
}

// ---- The palette ----

const glm::vec4 kGrass{0.36f, 0.58f, 0.29f, 1.0f};
const glm::vec4 kAsphalt{0.23f, 0.23f, 0.25f, 1.0f};
const glm::vec4 kPavement{0.62f, 0.61f, 0.58f, 1.0f};
const glm::vec4 kPaintWhite{0.92f, 0.92f, 0.90f, 1.0f};
const glm::vec4 kPaintYellow{0.95f, 0.78f, 0.20f, 1.0f};
const glm::vec4 kPaintRed{0.80f, 0.18f, 0.15f, 1.0f};
const glm::vec4 kGlass{0.22f, 0.32f, 0.42f, 1.0f};
const glm::vec4 kRoof{0.33f, 0.30f, 0.29f, 1.0f};
const glm::vec4 kTrunk{0.42f, 0.29f, 0.18f, 1.0f};
const glm::vec4 kPole{0.30f, 0.32f, 0.34f, 1.0f};
const glm::vec4 kLamp{1.0f, 0.92f, 0.70f, 1.0f};
const std::array<glm::vec4, 7> kWalls{{{0.93f, 0.86f, 0.72f, 1.0f},
                                       {0.80f, 0.45f, 0.33f, 1.0f},
                                       {0.62f, 0.74f, 0.84f, 1.0f},
                                       {0.70f, 0.82f, 0.68f, 1.0f},
                                       {0.78f, 0.76f, 0.74f, 1.0f},
                                       {0.95f, 0.75f, 0.55f, 1.0f},
                                       {0.58f, 0.56f, 0.66f, 1.0f}}};
const std::array<glm::vec4, 3> kLeaves{
    {{0.22f, 0.50f, 0.22f, 1.0f}, {0.30f, 0.58f, 0.20f, 1.0f}, {0.18f, 0.42f, 0.26f, 1.0f}}};

// Height above the ground of each flat layer: far enough apart for the depth buffer at the camera's range.
constexpr float kWalkLift = 0.015f;
constexpr float kRoadLift = 0.03f;
constexpr float kPaintLift = 0.045f;
constexpr float kSidewalk = 3.0f;
constexpr float kChunk = 120.0f; // metres per side of one merged block of scenery: coarse culling, few draws

// ---- Building the town ----

// Flat pieces are kept apart by kind so each street block's mesh can list them top layer first.
enum Layer { Paint, Road, Walk, Solid, Glow, LayerCount };

class TownBuilder {
public:
    TownBuilder(engine::Scene& scene, const TownLayout& layout, TownSceneryResult& result)
        : scene(scene), layout(layout), result(result), rng(20240611u) {}

    void build(const TownSceneryOptions& options) {
        root = &scene.createObject("Town");
        result.root = root;
        measure();
        if (options.ground) addGround();
        for (std::size_t i = 0; i < layout.streets.size(); ++i) addStreet(static_cast<int>(i));
        if (layout.brakeZone.present) addBrakeZone(layout.brakeZone);
        if (options.rampLook && layout.ramp.present) addRamp(layout.ramp);
        for (std::size_t i = 0; i < layout.streets.size(); ++i) addBuildingsAlong(static_cast<int>(i));
        for (std::size_t i = 0; i < layout.streets.size(); ++i) addStreetFurniture(static_cast<int>(i));
        addParks();
        flush();
        addParkedCars(parkedCarCount(options));
    }

private:
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void measure() {
        lo = glm::vec2(1e9f);
        hi = glm::vec2(-1e9f);
        for (const Street& s : layout.streets)
            for (const glm::vec3& p : s.points) {
                lo = glm::min(lo, flat(p) - glm::vec2(s.width));
                hi = glm::max(hi, flat(p) + glm::vec2(s.width));
            }
        // Room for a row of buildings beyond the outermost streets.
        lo -= glm::vec2(30.0f);
        hi += glm::vec2(30.0f);
        // Keep clear of the ramp's run-up and landing, and of the spawn point.
        if (layout.ramp.present) {
            Footprint f{flat(layout.ramp.position),
                        glm::vec2(layout.ramp.size.x, layout.ramp.size.z * 3.0f) * 0.5f, layout.ramp.yaw};
            keepClear.push_back(f);
        }
        keepClear.push_back(Footprint{flat(layout.spawn), glm::vec2(6.0f, 10.0f), layout.spawnYaw});
    }

    engine::Mesh& chunk(Layer layer, const glm::vec3& at) {
        // Lamp heads are few triangles: one mesh for the whole town.
        if (layer == Glow) return chunks[layer][{0, 0}];
        const std::pair<int, int> key{static_cast<int>(std::floor(at.x / kChunk)),
                                      static_cast<int>(std::floor(at.z / kChunk))};
        return chunks[layer][key];
    }

    void add(Layer layer, const engine::Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint,
             const glm::vec3& at) {
        chunk(layer, at).append(mesh, transform, tint);
    }

    void addGround() {
        // Wider than the layout asks: fog hides the far edge instead of a cliff into the sky.
        const glm::vec2 size = glm::max(layout.groundSize, hi - lo) + glm::vec2(300.0f);
        const glm::vec2 mid = (lo + hi) * 0.5f;
        auto mesh = std::make_shared<engine::Mesh>(engine::makePlane(size.x, size.y, kGrass, 8));
        for (glm::vec3& p : mesh->positions) p += glm::vec3(mid.x, 0.0f, mid.y);
        mesh->markChanged();
        addRenderer("Ground", std::move(mesh), material("town ground", drawnLast), false);
    }

    void addStreet(int index) {
        const Street& s = layout.streets[static_cast<std::size_t>(index)];
        std::vector<engine::RoadPoint> road, walk;
        const std::size_t count = s.closed ? s.points.size() - 1 : s.points.size();
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3& p = s.points[i];
            road.push_back({p + glm::vec3(0, kRoadLift, 0), s.width, 0.0f});
            walk.push_back({p + glm::vec3(0, kWalkLift, 0), s.width + 2.0f * kSidewalk, 0.0f});
        }
        engine::RoadStyle style;
        style.closed = s.closed;
        style.colour = kAsphalt;
        const glm::vec3 at = s.points[s.points.size() / 2];
        // A street can be long: its ribbon goes to the chunk of its middle; that costs a little culling.
        add(Road, engine::makeRoadRibbon(road, style), glm::mat4(1.0f), glm::vec4(1.0f), at);
        style.colour = kPavement;
        add(Walk, engine::makeRoadRibbon(walk, style), glm::mat4(1.0f), glm::vec4(1.0f), at);
        addMarkings(index);
    }

    // Paint stops short of crossing streets so junctions stay clean.
    bool onOtherStreet(glm::vec3 p, int index, float margin) const {
        return clearance(flat(p), layout.streets, index) < margin;
    }

    // The same goes for the street's own sharp bends (the ring road's corners), where the lines of the two
    // legs would cross each other.
    bool nearBend(glm::vec3 p, const Street& s) const {
        const std::size_t n = s.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const bool end = i == 0 || i + 1 == n;
            if (end && !s.closed) continue;
            const glm::vec3 before = s.points[i == 0 ? n - 2 : i - 1], at = s.points[i],
                            after = s.points[i + 1 == n ? 1 : i + 1];
            const glm::vec3 d0 = glm::normalize(at - before), d1 = glm::normalize(after - at);
            if (glm::dot(d0, d1) > 0.94f) continue; // gentler than about 20 degrees
            if (glm::distance(flat(p), flat(at)) < s.width * 0.5f + 1.0f) return true;
        }
        return false;
    }

    void addMarkings(int index) {
        const Street& s = layout.streets[static_cast<std::size_t>(index)];
        const float length = streetLength(s);
        const glm::vec3 lift(0, kPaintLift, 0);
        // Centre line: 3 m dashes every 6 m.
        for (float d = 3.0f; d + 3.0f < length; d += 6.0f) {
            Station st = stationAt(s, d + 1.5f);
            if (onOtherStreet(st.position, index, 1.5f) || nearBend(st.position, s)) continue;
            add(Paint, unitPlane,
                place(st.position + lift, yawOf(st.direction), glm::vec3(0.18f, 1.0f, 3.0f)), kPaintYellow,
                st.position);
        }
        // Edge lines, in 2 m pieces so they break at junctions.
        const float edge = s.width * 0.5f - 0.45f;
        for (float d = 0.0f; d + 2.0f <= length; d += 2.0f) {
            Station st = stationAt(s, d + 1.0f);
            for (float sideSign : {-1.0f, 1.0f}) {
                glm::vec3 p = st.position + st.side * (edge * sideSign);
                if (onOtherStreet(p, index, 1.0f) || nearBend(p, s)) continue;
                add(Paint, unitPlane, place(p + lift, yawOf(st.direction), glm::vec3(0.15f, 1.0f, 2.02f)),
                    kPaintWhite, p);
            }
        }
        // Zebra crossings where another street meets this one, a little back from the junction.
        bool prev = onOtherStreet(s.points.front(), index, 0.0f);
        for (float d = 1.0f; d < length; d += 1.0f) {
            const bool inside = onOtherStreet(stationAt(s, d).position, index, 0.0f);
            if (inside == prev) continue;
            prev = inside;
            Station zebra = stationAt(s, std::clamp(d + (inside ? -3.0f : 3.0f), 0.0f, length));
            if (onOtherStreet(zebra.position, index, 0.5f)) continue;
            for (float w = -s.width * 0.5f + 1.0f; w <= s.width * 0.5f - 1.0f; w += 1.2f) {
                glm::vec3 p = zebra.position + zebra.side * w;
                add(Paint, unitPlane, place(p + lift, yawOf(zebra.direction), glm::vec3(0.6f, 1.0f, 3.0f)),
                    kPaintWhite, p);
            }
        }
    }

    void addBrakeZone(const Box& zone) {
        const glm::vec3 fwd(std::sin(zone.yaw * engine::mathf::Deg2Rad), 0,
                            std::cos(zone.yaw * engine::mathf::Deg2Rad));
        const float depth = std::max(zone.size.z, 2.0f);
        const float width = std::max(zone.size.x, 2.0f);
        int n = 0;
        for (float d = -depth * 0.5f + 0.5f; d < depth * 0.5f; d += 1.0f, ++n) {
            glm::vec3 p = zone.position + fwd * d + glm::vec3(0, kPaintLift, 0);
            add(Paint, unitPlane, place(p, zone.yaw, glm::vec3(width, 1.0f, 0.5f)),
                (n % 2) ? kPaintWhite : kPaintRed, p);
        }
    }

    void addRamp(const Box& ramp) {
        // The layout's ramp climbs along its yaw; a wedge is tallest at its own -Z, hence the half turn.
        const float yaw = ramp.yaw + 180.0f;
        const glm::vec3 centre = ramp.position + glm::vec3(0, ramp.size.y * 0.5f + 0.01f, 0);
        const engine::Mesh deck = engine::makeWedge(ramp.size);
        add(Solid, deck, place(centre, yaw), glm::vec4(0.86f, 0.55f, 0.18f, 1.0f), ramp.position);
        // Dark edge strips just proud of the deck make the slope read from a distance.
        const engine::Mesh strip = engine::makeWedge(glm::vec3(0.35f, ramp.size.y + 0.04f, ramp.size.z));
        for (float sideSign : {-1.0f, 1.0f}) {
            glm::mat4 m = glm::translate(place(centre, yaw),
                                         glm::vec3(sideSign * (ramp.size.x * 0.5f - 0.17f), 0.02f, 0));
            add(Solid, strip, m, glm::vec4(0.15f, 0.15f, 0.16f, 1.0f), ramp.position);
        }
    }

    bool footprintFree(const Footprint& f, float streetMargin) const {
        if (minClearance(f, layout.streets) < streetMargin) return false;
        for (const Footprint& other : placed)
            if (overlaps(f, other, 1.0f)) return false;
        for (const Footprint& other : keepClear)
            if (overlaps(f, other, 2.0f)) return false;
        glm::vec2 c = f.centre;
        return c.x > lo.x && c.y > lo.y && c.x < hi.x && c.y < hi.y;
    }

    void addBuildingsAlong(int index) {
        const Street& s = layout.streets[static_cast<std::size_t>(index)];
        const float length = streetLength(s);
        for (float sideSign : {-1.0f, 1.0f}) {
            float d = uniform(0.0f, 4.0f);
            while (d < length) {
                const float w = uniform(8.0f, 16.0f), depth = uniform(9.0f, 15.0f);
                Station st = stationAt(s, d + w * 0.5f);
                const float setback = s.width * 0.5f + kSidewalk + uniform(0.8f, 2.5f);
                glm::vec3 centre = st.position + st.side * (sideSign * (setback + depth * 0.5f));
                Footprint f{flat(centre), glm::vec2(w, depth) * 0.5f, yawOf(st.direction)};
                if (footprintFree(f, kSidewalk + 0.5f)) {
                    placed.push_back(f);
                    addBuilding(glm::vec3(centre.x, st.position.y, centre.z), f);
                }
                d += w + uniform(1.0f, 5.0f);
            }
        }
    }

    void addBuilding(const glm::vec3& base, const Footprint& f) {
        const glm::vec3 size(f.half.x * 2.0f, 0.0f, f.half.y * 2.0f);
        // Mostly low houses and shops, now and then a tower for the skyline.
        const int floors = uniform(0.0f, 1.0f) < 0.15f ? 5 + pick(5) : 1 + pick(4);
        const float height = floors * 3.2f + 0.6f;
        const glm::vec4 wall = kWalls[static_cast<std::size_t>(pick(static_cast<int>(kWalls.size())))];
        auto at = [&](float y, const glm::vec3& scale) {
            return glm::scale(glm::translate(place(base, f.yaw), glm::vec3(0, y, 0)), scale);
        };
        add(Solid, unitBox, at(height * 0.5f, glm::vec3(size.x, height, size.z)), wall, base);
        // A band of glass per floor, standing proud of the walls.
        for (int floor = 0; floor < floors; ++floor) {
            const float y = 0.6f + floor * 3.2f + 1.7f;
            add(Solid, unitBox,
                at(y, glm::vec3(size.x + 0.12f, 1.3f, size.z + 0.12f) - glm::vec3(1.2f, 0, 1.2f)), kGlass,
                base);
        }
        if (floors <= 2 && uniform(0.0f, 1.0f) < 0.6f) {
            // A gable roof: two wedges back to back along the building's length.
            const float roofHeight = 2.2f;
            engine::Mesh half = engine::makeWedge(glm::vec3(size.x + 0.4f, roofHeight, size.z * 0.5f + 0.2f));
            for (float sideSign : {-1.0f, 1.0f}) {
                glm::mat4 m =
                    glm::translate(place(base, f.yaw), glm::vec3(0, height + roofHeight * 0.5f,
                                                                 sideSign * (size.z * 0.25f + 0.1f)));
                if (sideSign < 0.0f) m = glm::rotate(m, 3.14159265f, glm::vec3(0, 1, 0));
                add(Solid, half, m, kRoof, base);
            }
        } else {
            add(Solid, unitBox, at(height + 0.25f, glm::vec3(size.x + 0.3f, 0.5f, size.z + 0.3f)), kRoof,
                base);
            if (floors > 3) // a plant room on top of the taller blocks
                add(Solid, unitBox, at(height + 1.4f, glm::vec3(size.x * 0.35f, 1.8f, size.z * 0.35f)),
                    kRoof * glm::vec4(1.4f, 1.4f, 1.4f, 1.0f), base);
        }
        // The collider is the plain block; cars never reach the roof.
        engine::Object& block = scene.createObject("Building", root);
        block.transform.setLocalPosition(base + glm::vec3(0, height * 0.5f, 0));
        block.transform.setLocalRotation(glm::angleAxis(f.yaw * engine::mathf::Deg2Rad, glm::vec3(0, 1, 0)));
        block.addComponent<engine::BoxCollider>().size = glm::vec3(size.x, height, size.z);
        ++result.buildings;
    }

    bool treeSpotFree(glm::vec2 p, float radius) const {
        Footprint f{p, glm::vec2(radius), 0.0f};
        for (const Footprint& other : placed)
            if (overlaps(f, other, 0.5f)) return false;
        for (const Footprint& other : keepClear)
            if (overlaps(f, other, 1.0f)) return false;
        return true;
    }

    void addTree(const glm::vec3& base) {
        const float scale = uniform(0.8f, 1.25f);
        const float yaw = uniform(0.0f, 360.0f);
        add(Solid, trunk, place(base + glm::vec3(0, 1.0f * scale, 0), yaw, glm::vec3(scale)), kTrunk, base);
        const glm::vec4 leaves = kLeaves[static_cast<std::size_t>(pick(static_cast<int>(kLeaves.size())))];
        if (uniform(0.0f, 1.0f) < 0.45f) {
            // A round leafy crown: from the chase camera's height pines alone read as spikes.
            add(Solid, ball, place(base + glm::vec3(0, 3.1f * scale, 0), yaw, glm::vec3(scale)), leaves,
                base);
        } else {
            add(Solid, crown, place(base + glm::vec3(0, 1.6f * scale, 0), yaw, glm::vec3(scale)), leaves,
                base);
            add(Solid, crown,
                place(base + glm::vec3(0, 3.3f * scale, 0), yaw + 25.0f, glm::vec3(scale * 0.7f)), leaves,
                base);
        }
        placed.push_back(Footprint{flat(base), glm::vec2(1.0f), 0.0f});
        ++result.trees;
    }

    void addLampPost(const glm::vec3& base, const glm::vec3& towardsRoad) {
        const float yaw = yawOf(towardsRoad);
        add(Solid, pole, place(base + glm::vec3(0, 2.75f, 0), 0.0f), kPole, base);
        glm::mat4 arm = glm::translate(place(base, yaw), glm::vec3(0, 5.45f, 0.7f));
        add(Solid, unitBox, glm::scale(arm, glm::vec3(0.12f, 0.12f, 1.5f)), kPole, base);
        glm::mat4 head = glm::translate(place(base, yaw), glm::vec3(0, 5.3f, 1.35f));
        add(Glow, unitBox, glm::scale(head, glm::vec3(0.35f, 0.18f, 0.6f)), kLamp, base);
        placed.push_back(Footprint{flat(base), glm::vec2(0.3f), 0.0f});
        ++result.lampPosts;
    }

    void addStreetFurniture(int index) {
        const Street& s = layout.streets[static_cast<std::size_t>(index)];
        const float length = streetLength(s);
        // Lamps at the kerb, alternating sides; trees further back on the pavement.
        int n = 0;
        for (float d = 10.0f; d + 5.0f < length; d += 24.0f, ++n) {
            Station st = stationAt(s, d);
            const float sideSign = (n % 2) ? 1.0f : -1.0f;
            glm::vec3 p = st.position + st.side * (sideSign * (s.width * 0.5f + 0.6f));
            if (clearance(flat(p), layout.streets, index) < 2.0f || !treeSpotFree(flat(p), 0.4f)) continue;
            addLampPost(p, -st.side * sideSign);
        }
        for (float d = 6.0f; d + 3.0f < length; d += uniform(11.0f, 17.0f)) {
            Station st = stationAt(s, d);
            const float sideSign = uniform(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
            glm::vec3 p = st.position + st.side * (sideSign * (s.width * 0.5f + kSidewalk - 0.9f));
            if (clearance(flat(p), layout.streets, index) < kSidewalk + 0.5f || !treeSpotFree(flat(p), 1.2f))
                continue;
            addTree(p);
        }
    }

    // The open ground between the blocks becomes small parks.
    void addParks() {
        const int tries = static_cast<int>((hi.x - lo.x) * (hi.y - lo.y) / 120.0f);
        for (int i = 0; i < tries && result.trees < 260; ++i) {
            glm::vec2 p(uniform(lo.x, hi.x), uniform(lo.y, hi.y));
            if (clearance(p, layout.streets) < kSidewalk + 2.0f || !treeSpotFree(p, 2.2f)) continue;
            addTree(glm::vec3(p.x, 0.0f, p.y));
        }
    }

    static int parkedCarCount(const TownSceneryOptions& options) {
        if (options.parkedCars >= 0) return options.parkedCars;
        const char* env = std::getenv("KESTRUNE_PARKED_CARS");
        if (!env) return 0;
        return std::clamp(std::atoi(env), 0, 32);
    }

    // Real cars of the showroom left at the kerb of the side streets: they weigh on physics and drawing
    // like any other car, which is what the frame-rate benchmark wants from them.
    void addParkedCars(int count) {
        if (count <= 0) return;
        const CarCatalog catalog = loadCarCatalog(defaultCarCatalogPath());
        if (!catalog.ok || catalog.cars.empty()) {
            scene.runtime().log().warning("town: no parked cars: " + catalog.error);
            return;
        }
        std::vector<int> sideStreets;
        for (std::size_t i = 0; i < layout.streets.size(); ++i)
            if (!layout.streets[i].closed) sideStreets.push_back(static_cast<int>(i));
        if (sideStreets.empty()) sideStreets.push_back(0);
        int placedCars = 0;
        for (int attempt = 0; placedCars < count && attempt < count * 20; ++attempt) {
            const int index = sideStreets[static_cast<std::size_t>(attempt) % sideStreets.size()];
            const Street& s = layout.streets[static_cast<std::size_t>(index)];
            const float d =
                18.0f + 23.0f * static_cast<float>(attempt / static_cast<int>(sideStreets.size()));
            if (d > streetLength(s) - 18.0f) continue;
            Station st = stationAt(s, d);
            glm::vec3 p = st.position + st.side * (s.width * 0.5f - 1.3f);
            Footprint f{flat(p), glm::vec2(1.2f, 2.6f), yawOf(st.direction)};
            if (clearance(flat(p), layout.streets, index) < 6.0f) continue;
            bool blocked = false;
            for (const Footprint& other : keepClear) blocked = blocked || overlaps(f, other, 3.0f);
            if (blocked) continue;
            const CarModel& model = catalog.cars[static_cast<std::size_t>(placedCars) % catalog.cars.size()];
            CarParts car = buildCarTemplate(scene, model);
            car.root->transform.setLocalPosition(glm::vec3(p.x, layout.spawn.y, p.z));
            car.root->transform.setLocalRotation(
                glm::angleAxis(f.yaw * engine::mathf::Deg2Rad, glm::vec3(0, 1, 0)));
            car.root->name = "Parked " + model.key;
            keepClear.push_back(f);
            ++placedCars;
        }
        result.parkedCars = placedCars;
    }

    // Queues only order the opaque drawing: what covers most goes first so the depth test throws away
    // the layers beneath (blocks, then streets, then the grass) instead of shading every one of them.
    static constexpr int drawnFirst = engine::RenderQueue::Geometry;
    static constexpr int drawnSecond = engine::RenderQueue::Geometry + 1;
    static constexpr int drawnLast = engine::RenderQueue::Geometry + 2;

    std::shared_ptr<engine::Material> material(const char* name, int queue) {
        for (auto& m : materials)
            if (m->name == name) return m;
        auto m = std::make_shared<engine::Material>(glm::vec4(1.0f));
        m->name = name;
        m->renderQueue = queue;
        materials.push_back(m);
        return m;
    }

    void addRenderer(const std::string& name, engine::Mesh&& mesh, std::shared_ptr<engine::Material> material,
                     bool castShadows) {
        mesh.markChanged();
        addRenderer(name, std::make_shared<engine::Mesh>(std::move(mesh)), std::move(material), castShadows);
    }

    void addRenderer(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                     std::shared_ptr<engine::Material> material, bool castShadows) {
        engine::Object& o = scene.createObject(name, root);
        auto& r = o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
        r.castShadows = castShadows;
        ++result.meshes;
        result.triangles += static_cast<int>(r.mesh->triangleCount());
    }

    void flush() {
        auto glow = material("town lamps", drawnFirst);
        glow->emission = glm::vec3(0.9f, 0.8f, 0.55f);
        for (Layer layer : {Solid, Glow})
            for (auto& [key, mesh] : chunks[layer])
                if (!mesh.indices.empty())
                    addRenderer(chunkName(layer == Solid ? "Blocks" : "Lamps", key), std::move(mesh),
                                layer == Glow ? glow : material("town", drawnFirst), true);
        // One mesh per block of streets: paint, then tarmac, then pavement, so each pixel is shaded once.
        std::map<std::pair<int, int>, engine::Mesh> streets;
        for (Layer layer : {Paint, Road, Walk})
            for (auto& [key, mesh] : chunks[layer]) streets[key].append(mesh);
        for (auto& [key, mesh] : streets)
            // Flat paint and tarmac cast no shadow worth drawing: keep them out of the shadow pass.
            addRenderer(chunkName("Streets", key), std::move(mesh), material("town streets", drawnSecond),
                        false);
    }

    static std::string chunkName(const char* kind, const std::pair<int, int>& key) {
        return std::string(kind) + " " + std::to_string(key.first) + "," + std::to_string(key.second);
    }

    engine::Scene& scene;
    const TownLayout& layout;
    TownSceneryResult& result;
    std::mt19937 rng; // its own seed: the town looks the same every run and leaves the game's dice alone
    engine::Object* root = nullptr;
    glm::vec2 lo{0.0f}, hi{0.0f};
    std::vector<Footprint> placed;
    std::vector<Footprint> keepClear;
    std::map<std::pair<int, int>, engine::Mesh> chunks[LayerCount];
    std::vector<std::shared_ptr<engine::Material>> materials;
    // Shapes every piece is cut from, placed and scaled by the merge.
    const engine::Mesh unitBox = engine::makeBox(glm::vec3(1.0f));
    const engine::Mesh unitPlane = engine::makePlane(1.0f, 1.0f);
    const engine::Mesh trunk = engine::makeCylinder(0.22f, 2.0f, 6);
    const engine::Mesh crown = makeCone(1.7f, 3.8f, 7);
    const engine::Mesh ball = engine::makeCapsule(1.8f, 3.4f, 7, 2);
    const engine::Mesh pole = engine::makeCylinder(0.09f, 5.5f, 6);
};

} // namespace

TownSceneryResult addTownScenery(engine::Scene& scene, const CityLayout& city,
                                 const TownSceneryOptions& options) {
    TownSceneryResult result;
    if (!city.ok) {
        result.error = city.error.empty() ? "the street layout did not load" : city.error;
        return result;
    }
    const TownLayout layout = fromCity(city);
    if (layout.streets.empty()) {
        result.error = "the street layout has no streets";
        return result;
    }
    TownBuilder(scene, layout, result).build(options);
    result.ok = true;
    scene.runtime().log().info("town: " + std::to_string(result.buildings) + " buildings, " +
                               std::to_string(result.trees) + " trees, " + std::to_string(result.lampPosts) +
                               " lamp posts, " + std::to_string(result.meshes) + " meshes, " +
                               std::to_string(result.triangles) + " triangles, " +
                               std::to_string(result.parkedCars) + " parked cars");
    return result;
}

TownSceneryResult addTownScenery(engine::Scene& scene, const std::string& layoutPath,
                                 const TownSceneryOptions& options) {
    return addTownScenery(scene, loadCityLayout(layoutPath), options);
}

} // namespace game
