// The race world: the three circuit groups, the shared grid and ground, and the brake zones.
#include "game/scenes/race_world.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_cells.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ai/Circuit.hpp"
#include "game/scenes/race_world_scenery.hpp"
#include "game/vehicle/ApplyBrakes.hpp"

namespace game {

namespace {

constexpr float kGroundMargin = 120.0f;

// Radius of the circle through three points, measured in the ground plane; huge on a straight.
float turnRadius(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec2 p(a.x, a.z), q(b.x, b.z), r(c.x, c.z);
    const float ab = glm::distance(p, q), bc = glm::distance(q, r), ca = glm::distance(r, p);
    const float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    const float area2 = std::fabs(cross);
    return area2 > 1e-4f ? ab * bc * ca / (2.0f * area2) : 1e9f;
}

// The distance along the loop of its sharpest bend, judged over ±6 m.
float sharpestBend(const std::vector<TrackSample>& road, float spacing) {
    const std::size_t n = road.size();
    const auto k = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(6.0f / spacing)));
    float best = 1e9f, at = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float r =
            turnRadius(road[(i + n - k) % n].position, road[i].position, road[(i + k) % n].position);
        if (r < best) {
            best = r;
            at = road[i].distance;
        }
    }
    return at;
}

const TrackSample& sampleNear(const std::vector<TrackSample>& road, float length, float distance) {
    distance = std::fmod(distance + length, length);
    if (distance < 0.0f) distance += length; // a brake zone asked for further back than one lap
    const float step = length / static_cast<float>(road.size());
    const auto i = std::min(static_cast<std::size_t>(distance / step), road.size() - 1);
    return road[i];
}

engine::Object& addBrakeZone(engine::Scene& scene, engine::Object& parent,
                             const std::vector<TrackSample>& road, float length, const RaceWorldFile& world) {
    const float bend = sharpestBend(road, length / static_cast<float>(road.size()));
    const TrackSample& s = sampleNear(road, length, bend - world.brakeBefore - 0.5f * world.brakeLength);
    engine::Object& zone = scene.createObject("BrakeZone", &parent);
    zone.transform.setPositionAndRotation(s.position, engine::Transform::lookRotation(s.forward));
    auto& box = zone.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = glm::vec3(s.width, world.brakeHeight, world.brakeLength);
    box.center = glm::vec3(0.0f, 0.5f * world.brakeHeight - 0.5f, 0.0f);
    zone.addComponent<ApplyBrakes>();
    return zone;
}

// The builder puts each trigger's origin on the road; here the origin goes up to where a respawned car is
// put, keeping the trigger volume where it was. The player's car comes back 2 m below the origin and a
// computer car half a metre above it, so both land upright on the road instead of inside it.
void liftCheckpoints(const std::vector<engine::Object*>& checkpoints, float lift) {
    for (engine::Object* cp : checkpoints) {
        const glm::vec3 raise(0.0f, lift, 0.0f);
        cp->transform.setPosition(cp->transform.position() + raise);
        if (auto* box = cp->getComponent<engine::BoxCollider>())
            box->center -= cp->transform.inverseTransformDirection(raise);
    }
}

} // namespace

engine::Object& addGround(engine::Scene& scene, engine::Object& parent, const glm::vec3& lo,
                          const glm::vec3& hi, float y, bool look) {
    const glm::vec2 size(hi.x - lo.x + 2.0f * kGroundMargin, hi.z - lo.z + 2.0f * kGroundMargin);
    engine::Object& ground = scene.createObject("Ground", &parent);
    ground.transform.setLocalPosition(glm::vec3(0.5f * (lo.x + hi.x), y, 0.5f * (lo.z + hi.z)));
    auto& box = ground.addComponent<engine::BoxCollider>();
    box.size = glm::vec3(size.x, 2.0f, size.y);
    box.center = glm::vec3(0.0f, -1.0f, 0.0f);
    if (look) {
        engine::Mesh plane = engine::makePlane(size.x, size.y, glm::vec4(1.0f), 16);
        engine::cutIntoCells(plane, engine::defaultCellSize);
        auto mesh = std::make_shared<const engine::Mesh>(std::move(plane));
        ground.addComponent<engine::MeshRenderer>(
            mesh, std::make_shared<engine::Material>(glm::vec4(0.34f, 0.54f, 0.29f, 1.0f)));
    }
    return ground;
}

void applyTrackIndex(engine::Object* first, engine::Object* second, int index) {
    if (index < 0 || index > 2) return;
    if (first) first->setActive(index == 0);
    if (second) second->setActive(index == 1);
}

void ThirdCircuitSwitch::apply() {
    if (!third) return;
    const bool firstShown = first && first->activeSelf();
    const bool secondShown = second && second->activeSelf();
    third->setActive(!firstShown && !secondShown);
}

RaceWorld buildRaceWorld(engine::Scene& scene, const RaceWorldOptions& options) {
    RaceWorld out;
    const RaceWorldFile file =
        loadRaceWorldFile(options.worldPath.empty() ? defaultRaceWorldPath() : options.worldPath);
    if (!file.ok) {
        out.error = file.error;
        return out;
    }
    engine::Object& root = scene.createObject("RaceWorld");
    out.root = &root;

    glm::vec3 lo(1e9f), hi(-1e9f);
    const int inForce = options.track >= 0 && options.track < kCircuitCount ? options.track : 0;
    for (int i = 0; i < kCircuitCount; ++i) {
        RaceCircuit& c = out.circuits[i];
        c.title = file.titles[i];
        c.layout = file.layouts[i];
        c.layout.ground = false; // one ground under all three
        if (options.onlyCircuitInForce && i != inForce) {
            for (const TrackSample& s : sampleCentreLine(c.layout, std::max(c.layout.sampleSpacing, 0.5f))) {
                lo = glm::min(lo, s.position);
                hi = glm::max(hi, s.position);
            }
            continue;
        }
        // Built hidden: only the circuit in force takes its place in the physics world.
        BuiltTrack built = buildTrack(scene, c.layout, &root, options.look);
        if (!built.ok) {
            out.error = c.layout.name + ": " + built.error;
            return out;
        }
        built.root->setActive(false);
        c.group = built.root;
        c.checkpoints = built.checkpoints;
        c.circuit = built.circuit;
        c.length = built.length;
        // The builder's own grid stays unused: the circuits share the world's grid.
        if (engine::Object* grid = built.root->findChild("Grid")) grid->setActive(false);
        liftCheckpoints(c.checkpoints, file.checkpointLift);

        const std::vector<TrackSample>& road = built.samples;
        c.brakeZone = &addBrakeZone(scene, *c.group, road, c.length, file);
        for (const TrackSample& s : road) {
            lo = glm::min(lo, s.position);
            hi = glm::max(hi, s.position);
        }
        if (options.look) addCircuitScenery(scene, *c.group, road, file.scenery[i], file.groundY);
    }
    out.ground = &addGround(scene, root, lo, hi, file.groundY, options.look);
    if (options.look) addStraightScenery(scene, root);

    engine::Object& grid = scene.createObject("Grid", &root);
    const int slots = std::max(1, options.gridSlots);
    for (int j = 0; j < slots; ++j) {
        engine::Object& slot = scene.createObject("spawn" + std::to_string(j), &grid);
        slot.transform.setPosition(gridSlotPosition(file, j));
        out.spawnPos.push_back(&slot.transform);
    }

    // Circuit 0 is the one in force when the stored index names none.
    if (out.circuits[0].group) out.circuits[0].group->setActive(true);
    applyTrackIndex(out.circuits[0].group, out.circuits[1].group, options.track);
    auto& third = scene.createObject("ThirdCircuit", &root).addComponent<ThirdCircuitSwitch>();
    third.first = out.circuits[0].group;
    third.second = out.circuits[1].group;
    third.third = out.circuits[2].group;
    third.apply();
    out.ok = true;
    return out;
}

} // namespace game
