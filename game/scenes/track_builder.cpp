// Track builder: laying road, walls, checkpoints, waypoints and grid along the sampled loop.
#include "game/scenes/track_builder.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_cells.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/road_ribbon.hpp"
#include "game/ai/Circuit.hpp"
#include "game/race/numberCheckPoints.hpp"
#include "game/scenes/racing_line.hpp"
#include "game/scenes/racing_line_store.hpp"

namespace game {

namespace {

constexpr float kTriggerHeight = 6.0f; // tall enough for any car body, jumps included
constexpr float kTriggerDepth = 2.0f;
constexpr float kWallFooting = 0.4f; // walls reach below the road so banked edges leave no gap
constexpr float kGroundMargin = 60.0f;
constexpr float kRoadThickness = 1.0f; // slabs thick enough that nothing falls through at speed
constexpr float kSlabOverlap = 0.3f;
constexpr float kWallTolerance = 0.1f; // how far a joined wall collider may stray from the road's edge
constexpr float kMaxWallPiece = 15.0f;
constexpr float kGroundDrop = 1.0f; // the safety-net ground lies this far below the lowest road point
constexpr float kGrassBelowFlatRoad = 0.02f; // beside a flat road the ground is only the look

} // namespace

// The sample at a distance along the loop, interpolated between the two samples around it.
TrackSample sampleAt(const std::vector<TrackSample>& samples, float length, float distance) {
    distance = std::fmod(distance, length);
    if (distance < 0.0f) distance += length;
    const float step = length / static_cast<float>(samples.size());
    const auto i = std::min(static_cast<std::size_t>(distance / step), samples.size() - 1);
    const TrackSample& a = samples[i];
    const TrackSample& b = samples[(i + 1) % samples.size()];
    const float f = (distance - a.distance) / step;
    TrackSample s = a;
    s.position = glm::mix(a.position, b.position, f);
    s.forward = glm::normalize(glm::mix(a.forward, b.forward, f));
    s.width = a.width + (b.width - a.width) * f;
    s.banking = a.banking + (b.banking - a.banking) * f;
    s.distance = distance;
    return s;
}

namespace {

std::shared_ptr<engine::Material> material(const glm::vec4& colour) {
    return std::make_shared<engine::Material>(colour);
}

// A static box in the track's frame. Boxes rather than triangle strips, so that wheel rays land on exact
// faces.
engine::BoxCollider& addBox(engine::Scene& scene, engine::Object& parent, const char* name,
                            const glm::vec3& centre, const glm::quat& rotation, const glm::vec3& size) {
    engine::Object& o = scene.createObject(name, &parent);
    o.transform.setLocalPosition(centre);
    o.transform.setLocalRotation(rotation);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    return box;
}

bool isFlat(const std::vector<engine::RoadPoint>& points) {
    for (const engine::RoadPoint& p : points)
        if (std::fabs(p.position.y - points[0].position.y) > 1e-3f || p.banking != 0.0f) return false;
    return true;
}

engine::Object& buildRoad(engine::Scene& scene, engine::Object& root,
                          const std::vector<engine::RoadPoint>& points, bool look) {
    engine::Object& road = scene.createObject("Road", &root);
    engine::RoadStyle style;
    style.closed = true;
    auto mesh = std::make_shared<engine::Mesh>(engine::makeRoadRibbon(points, style));
    if (look) engine::cutIntoCells(*mesh, engine::defaultCellSize);
    road.addComponent<engine::MeshRenderer>(mesh, material(glm::vec4(1.0f)));
    const std::size_t n = points.size();
    if (isFlat(points)) {
        // A flat loop drives on one box. Seams matter at speed: a fast car body is swept as a sphere round
        // its centre of mass that dips just below the road, and the front of the next slab (or a triangle
        // edge) stops that sweep and throws the car into the air.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const engine::RoadPoint& p : points) {
            lo = glm::min(lo, p.position - glm::vec3(p.width));
            hi = glm::max(hi, p.position + glm::vec3(p.width));
        }
        const glm::vec3 centre((lo.x + hi.x) * 0.5f, points[0].position.y - kRoadThickness * 0.5f,
                               (lo.z + hi.z) * 0.5f);
        addBox(scene, road, "RoadBed", centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
               glm::vec3(hi.x - lo.x, kRoadThickness, hi.z - lo.z));
        return road;
    }
    // One slab per segment, its top on the segment's mean plane, overlapping the next so no seam opens.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        glm::vec3 li, ri, lj, rj;
        engine::roadEdges(points, true, i, li, ri);
        engine::roadEdges(points, true, j, lj, rj);
        const glm::vec3 along = (lj + rj - li - ri) * 0.5f;
        const float len = glm::length(along);
        if (len < 1e-3f) continue;
        const glm::vec3 f = along / len;
        const glm::vec3 across = glm::normalize(ri + rj - li - lj);
        const glm::vec3 up = glm::normalize(glm::cross(f, across));
        const float width = (glm::length(ri - li) + glm::length(rj - lj)) * 0.5f;
        const glm::vec3 centre = (li + ri + lj + rj) * 0.25f - up * (kRoadThickness * 0.5f);
        addBox(scene, road, "RoadSlab", centre, engine::Transform::lookRotation(f, up),
               glm::vec3(width, kRoadThickness, len + kSlabOverlap));
    }
    return road;
}

// True when the edge points strictly between i and j (indices wrap) lie within kWallTolerance of the
// straight piece from point i to point j, and that piece is no longer than kMaxWallPiece.
bool fitsOnePiece(const std::vector<glm::vec3>& edge, std::size_t i, std::size_t j) {
    const std::size_t n = edge.size();
    const glm::vec3 a = edge[i % n], b = edge[j % n];
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 > kMaxWallPiece * kMaxWallPiece || len2 < 1e-6f) return false;
    for (std::size_t k = i + 1; k < j; ++k) {
        const glm::vec3 p = edge[k % n];
        const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
        const glm::vec3 d = p - (a + ab * t);
        if (glm::length(glm::vec2(d.x, d.z)) > kWallTolerance || std::fabs(d.y) > kWallTolerance)
            return false;
    }
    return true;
}

// Both walls as boxes along the road edges: one merged mesh to draw, box colliders along straight runs.
engine::Object& buildBarriers(engine::Scene& scene, engine::Object& root,
                              const std::vector<engine::RoadPoint>& points, const TrackLayout& layout,
                              bool look) {
    const std::size_t n = points.size();
    std::vector<glm::vec3> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i) engine::roadEdges(points, true, i, left[i], right[i]);
    const float h = layout.barrierHeight + kWallFooting, thick = layout.barrierThickness;
    engine::Object& walls = scene.createObject("Barriers", &root);
    engine::Mesh unit = engine::makeBox(glm::vec3(1.0f));
    std::vector<engine::MeshPart> parts;
    parts.reserve(2 * n);
    auto pieceFrame = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& outward, glm::vec3& centre,
                          glm::quat& rotation, glm::vec3& size) {
        const glm::vec3 along = b - a;
        const float len = glm::length(along);
        if (len < 1e-3f) return false;
        centre = (a + b) * 0.5f + outward * (thick * 0.5f) + glm::vec3(0.0f, h * 0.5f - kWallFooting, 0.0f);
        rotation = engine::Transform::lookRotation(along);
        size = glm::vec3(thick, h, len + thick);
        return true;
    };
    auto addPart = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& outward,
                       const glm::vec4& tint) {
        glm::vec3 centre, size;
        glm::quat rotation;
        if (!pieceFrame(a, b, outward, centre, rotation, size)) return;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rotation) *
                      glm::scale(glm::mat4(1.0f), size);
        parts.push_back({&unit, m, tint});
    };
    auto addCollider = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& outward) {
        glm::vec3 centre, size;
        glm::quat rotation;
        if (!pieceFrame(a, b, outward, centre, rotation, size)) return;
        engine::BoxCollider& wall = addBox(scene, walls, "Wall", centre, rotation, size);
        wall.friction = layout.barrierFriction;
        wall.bounciness = layout.barrierBounciness;
    };
    const glm::vec4 red(0.8f, 0.15f, 0.12f, 1.0f), white(0.92f, 0.92f, 0.92f, 1.0f);
    auto outwardAt = [&](std::size_t i, float side) {
        const glm::vec3 out = (left[i] - right[i]) * side;
        return glm::normalize(glm::vec3(out.x, 0.0f, out.z));
    };
    // The look keeps one piece per segment, for the stripes.
    for (std::size_t i = 0; look && i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const glm::vec4& tint = (i / 2) % 2 == 0 ? red : white;
        addPart(left[i], left[j], outwardAt(i, 1.0f), tint);
        addPart(right[i], right[j], outwardAt(i, -1.0f), tint);
    }
    // The colliders join runs of segments that stay within a few centimetres of one straight piece: every
    // collider is an object the scene searches walk and a box the wheel rays test, so fewer is cheaper. The
    // pieces stay short enough that a diagonal one's bounding box does not cover half the road.
    auto joinRuns = [&](const std::vector<glm::vec3>& edge, float side) {
        std::size_t i = 0;
        while (i < n) {
            std::size_t j = i + 1;
            while (j < n && fitsOnePiece(edge, i, j + 1)) ++j;
            addCollider(edge[i], edge[j % n], outwardAt(i, side));
            i = j;
        }
    };
    joinRuns(left, 1.0f);
    joinRuns(right, -1.0f);
    if (look) {
        auto mesh = std::make_shared<engine::Mesh>(engine::mergeMeshes(parts));
        engine::cutIntoCells(*mesh, engine::defaultCellSize);
        walls.addComponent<engine::MeshRenderer>(mesh, material(glm::vec4(1.0f)));
    }
    return walls;
}

// In the track's frame: every container below the root sits at its origin.
void placeAt(engine::Object& o, const TrackSample& s, const glm::vec3& offset = glm::vec3(0.0f)) {
    o.transform.setLocalPosition(s.position + offset);
    o.transform.setLocalRotation(engine::Transform::lookRotation(s.forward));
}

void buildCheckpoints(engine::Scene& scene, engine::Object& root, const std::vector<TrackSample>& samples,
                      float length, const TrackLayout& layout, BuiltTrack& out) {
    engine::Object& container = scene.createObject("Checkpoints", &root);
    for (int k = 0; k < layout.checkpoints; ++k) {
        const TrackSample s = sampleAt(samples, length, length * static_cast<float>(k) / layout.checkpoints);
        // No children: the numbering below the container counts every descendant.
        engine::Object& cp = scene.createObject(std::to_string(k), &container);
        cp.tag = "checkpoint";
        placeAt(cp, s);
        auto& box = cp.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(s.width + 2.0f * layout.barrierThickness, kTriggerHeight, kTriggerDepth);
        box.center = glm::vec3(0.0f, kTriggerHeight * 0.5f - 1.0f, 0.0f);
        out.checkpoints.push_back(&cp);
    }
    container.addComponent<numberCheckPoints>();
    out.checkpointContainer = &container;

    // The start line's look, beside the container so that it takes no number.
    engine::Object& line = scene.createObject("StartLine", &root);
    const TrackSample s0 = sampleAt(samples, length, 0.0f);
    placeAt(line, s0, glm::vec3(0.0f, 0.02f, 0.0f));
    auto mesh = std::make_shared<engine::Mesh>(engine::makeBox(glm::vec3(s0.width, 0.02f, 1.2f)));
    line.addComponent<engine::MeshRenderer>(mesh, material(glm::vec4(0.95f, 0.95f, 0.95f, 1.0f)));
}

// Evenly along the loop, never more than road samples: the tracker gains nothing from finer steps.
std::vector<TrackSample> waypointsAlong(const std::vector<TrackSample>& samples, float length,
                                        const TrackLayout& layout) {
    const float wanted = length / std::max(layout.waypointSpacing, 2.0f);
    const int count = wanted < static_cast<float>(samples.size())
                          ? std::max(1, static_cast<int>(std::lround(wanted)))
                          : static_cast<int>(samples.size());
    std::vector<TrackSample> at(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) at[i] = sampleAt(samples, length, length * static_cast<float>(i) / count);
    return at;
}

void buildCircuit(engine::Scene& scene, engine::Object& root, const std::vector<TrackSample>& samples,
                  float length, const TrackLayout& layout, BuiltTrack& out) {
    engine::Object& loop = scene.createObject("Circuit", &root);
    loop.tag = "circuit";
    auto& circuit = loop.addComponent<Circuit>();
    std::vector<TrackSample> at = waypointsAlong(samples, length, layout);
    circuit.waypoints.reserve(at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        engine::Object& wp = scene.createObject("wp" + std::to_string(i), &loop);
        placeAt(wp, at[i]);
        circuit.waypoints.push_back(&wp);
    }
    // On the centre line until the circuit starts: only a circuit that is raced lays its line, the one kept
    // in content when it was worked out for these very points.
    if (layout.racingLine)
        circuit.layLine = [&circuit, at = std::move(at), margin = layout.racingLineMargin] {
            const std::vector<float> offsets = racingLineFor(at, margin, defaultRacingLinesPath());
            for (std::size_t i = 0; i < at.size() && i < circuit.waypoints.size(); ++i)
                placeAt(*circuit.waypoints[i], at[i], rightOf(at[i]) * offsets[i]);
        };
    out.circuitObject = &loop;
    out.circuit = &circuit;
}

// Two cars a row behind the start line, the right-hand column half a row further back.
void buildGrid(engine::Scene& scene, engine::Object& root, const std::vector<TrackSample>& samples,
               float length, const TrackLayout& layout, BuiltTrack& out) {
    engine::Object& grid = scene.createObject("Grid", &root);
    for (int j = 0; j < layout.gridSlots; ++j) {
        const int row = j / 2, column = j % 2;
        const float back = layout.gridFirstRow + layout.gridRowSpacing * (row + 0.5f * column);
        const TrackSample s = sampleAt(samples, length, length - back);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), s.forward));
        engine::Object& slot = scene.createObject("spawn" + std::to_string(j), &grid);
        placeAt(slot, s, right * (s.width * (column == 0 ? -0.22f : 0.22f)));
        out.gridSlots.push_back(&slot);
    }
}

void buildGround(engine::Scene& scene, engine::Object& root, const std::vector<TrackSample>& samples,
                 bool flat, bool look) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const TrackSample& s : samples) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
    }
    const glm::vec2 size(hi.x - lo.x + 2.0f * kGroundMargin, hi.z - lo.z + 2.0f * kGroundMargin);
    engine::Object& ground = scene.createObject("Ground", &root);
    ground.transform.setLocalPosition(glm::vec3(
        (lo.x + hi.x) * 0.5f, lo.y - (flat ? kGrassBelowFlatRoad : kGroundDrop), (lo.z + hi.z) * 0.5f));
    auto& box = ground.addComponent<engine::BoxCollider>();
    box.size = glm::vec3(size.x, 1.0f, size.y);
    box.center = glm::vec3(0.0f, -0.5f, 0.0f);
    auto mesh = std::make_shared<engine::Mesh>(engine::makePlane(size.x, size.y, glm::vec4(1.0f), 8));
    if (look) engine::cutIntoCells(*mesh, engine::defaultCellSize);
    ground.addComponent<engine::MeshRenderer>(mesh, material(glm::vec4(0.32f, 0.55f, 0.28f, 1.0f)));
}

// The road's samples and the loop's length, or an error for a loop that has none.
std::optional<std::vector<TrackSample>> roadSamples(const TrackLayout& layout, float& length, std::string& error) {
    if (layout.points.size() < 3) {
        error = "a loop needs at least 3 points";
        return std::nullopt;
    }
    std::vector<TrackSample> samples = sampleCentreLine(layout, std::max(layout.sampleSpacing, 0.5f));
    if (samples.size() < 3 || !(samples[1].distance > 0.0f)) {
        error = "the loop has no length";
        return std::nullopt;
    }
    // Samples sit at i * length / count along the loop.
    length = samples[1].distance * static_cast<float>(samples.size());
    return samples;
}

} // namespace

std::vector<TrackSample> waypointSamples(const TrackLayout& layout) {
    float length = 0.0f;
    std::string error;
    const std::optional<std::vector<TrackSample>> samples = roadSamples(layout, length, error);
    return samples ? waypointsAlong(*samples, length, layout) : std::vector<TrackSample>();
}

BuiltTrack buildTrack(engine::Scene& scene, const TrackLayout& layout, engine::Object* parent, bool look) {
    BuiltTrack out;
    std::optional<std::vector<TrackSample>> samplesOrNone = roadSamples(layout, out.length, out.error);
    if (!samplesOrNone) return out;
    const std::vector<TrackSample>& samples = *samplesOrNone;

    std::vector<engine::RoadPoint> road;
    road.reserve(samples.size());
    for (const TrackSample& s : samples) road.push_back({s.position, s.width, s.banking});

    engine::Object& root = scene.createObject(layout.name, parent);
    out.root = &root;
    out.road = &buildRoad(scene, root, road, look);
    out.barriers = &buildBarriers(scene, root, road, layout, look);
    buildCheckpoints(scene, root, samples, out.length, layout, out);
    buildCircuit(scene, root, samples, out.length, layout, out);
    buildGrid(scene, root, samples, out.length, layout, out);
    if (layout.ground) buildGround(scene, root, samples, isFlat(road), look);
    out.samples = std::move(*samplesOrNone);
    out.ok = true;
    return out;
}

} // namespace game
