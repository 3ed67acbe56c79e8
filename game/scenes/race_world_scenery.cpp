// Scenery of the race world: pieces placed along each circuit's outside, merged per circuit into one mesh.
#include "game/scenes/race_world_scenery.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_cells.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

namespace {

// A fixed hash of a sample index to [0, 1): the look varies along the road yet never draws from the game's
// random generator, whose sequence the race itself depends on.
float hash01(std::uint32_t i, std::uint32_t salt) {
    // The salt gives one index several unrelated values, so a house's width does not follow its
    // height. Unsigned arithmetic wraps, which keeps the result the same on every run.
    std::uint32_t h = i * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // Only 24 bits are kept, as many as a float holds exactly, so the quotient cannot round up to
    // 1.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

// World up crossed with forward: a road heading along +z has its right at +x. A vertical or zero
// forward has no sideways direction and falls back to +x rather than dividing by zero.
glm::vec3 rightOf(const glm::vec3& forward) {
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), forward);
    r.y = 0.0f;
    return glm::length(r) > 1e-4f ? glm::normalize(r) : glm::vec3(1, 0, 0);
}

// The turn about world up that takes +z to the forward direction: +x gives a quarter turn. Slope
// is ignored, so pieces stay upright.
float yawOf(const glm::vec3& forward) {
    return std::atan2(forward.x, forward.z);
}

// True when the point keeps at least `clearance` from the road's edge everywhere along the loop.
bool clearOfRoad(const std::vector<TrackSample>& road, const glm::vec3& p, float clearance) {
    // Distances are measured in plan to the sample centres and compared squared, which saves the
    // root. A road 12 m wide with a clearance of 4 m rejects points nearer than 10 m to a centre.
    for (const TrackSample& s : road) {
        const glm::vec2 d(p.x - s.position.x, p.z - s.position.z);
        const float reach = 0.5f * s.width + clearance;
        if (glm::dot(d, d) < reach * reach) return false;
    }
    return true;
}

// Gathers the placed pieces of one merged mesh. The parts are given the addresses of the three
// base meshes held here, so this object must stay where it is until the merge is done.
struct Pieces {
    engine::Mesh box = engine::makeBox(glm::vec3(1.0f));
    engine::Mesh trunk = engine::makeCylinder(0.25f, 1.0f, 6);
    engine::Mesh crown = engine::makeCapsule(1.0f, 2.6f, 7, 2);
    std::vector<engine::MeshPart> parts;

    void addBox(const glm::vec3& centre, const glm::vec3& size, float yaw, const glm::vec4& colour) {
        // Applied right to left: scaled first, then turned, then moved. Scaling before the turn
        // keeps size.x across the road and size.z along it.
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), centre) *
                            glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)) *
                            glm::scale(glm::mat4(1.0f), size);
        parts.push_back({&box, m, colour});
    }
    // The trunk takes the lower 0.4 of the height and the crown is centred at 0.68 of it: a 10 m
    // tree has a 4 m trunk centred 2 m above the foot and a crown centred at 6.8 m.
    void addTree(const glm::vec3& foot, float height) {
        const glm::mat4 t = glm::translate(glm::mat4(1.0f), foot + glm::vec3(0, 0.5f * height * 0.4f, 0)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, height * 0.4f, 1.0f));
        parts.push_back({&trunk, t, glm::vec4(0.36f, 0.24f, 0.14f, 1.0f)});
        const glm::mat4 c = glm::translate(glm::mat4(1.0f), foot + glm::vec3(0, height * 0.68f, 0)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(height * 0.22f));
        parts.push_back({&crown, c, glm::vec4(0.18f, 0.42f + 0.1f * (height - 6.0f) / 4.0f, 0.16f, 1.0f)});
    }
};

const glm::vec4 kHouseColours[4] = {{0.78f, 0.70f, 0.58f, 1.0f},
                                    {0.62f, 0.64f, 0.70f, 1.0f},
                                    {0.80f, 0.52f, 0.40f, 1.0f},
                                    {0.90f, 0.88f, 0.80f, 1.0f}};

// Houses in a row on both sides: an outward offset past the barrier, a height and a colour per plot.
void townPieces(Pieces& p, const std::vector<TrackSample>& road, float groundY) {
    // 22 / 3 is cut down to 7, so plots fall on every seventh sample. The lower bound of 1 keeps
    // the loop advancing whatever the spacing.
    const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(22.0f / 3.0f));
    for (std::size_t i = 0; i < road.size(); i += step) {
        const TrackSample& s = road[i];
        for (int side = -1; side <= 1; side += 2) {
            // Each side has its own number, so facing houses differ: sample 7 gives 14 on the left
            // and 15 on the right.
            const auto id = static_cast<std::uint32_t>(i * 2 + (side > 0 ? 1 : 0));
            const glm::vec3 size(8.0f + 6.0f * hash01(id, 1), 6.0f + 16.0f * hash01(id, 2),
                                 9.0f + 5.0f * hash01(id, 3));
            // Half the house's own width is included, so its near face stays at least 6 m from the
            // road's edge: a 10 m house by a 12 m road has its centre 17 m or more out.
            const float out = 0.5f * s.width + 6.0f + 0.5f * size.x + 3.0f * hash01(id, 4);
            glm::vec3 at = s.position + rightOf(s.forward) * (out * static_cast<float>(side));
            // The loop may come back near this plot, so the whole road is tested, not just this
            // sample. The longer half side is used because another stretch can pass at any angle.
            if (!clearOfRoad(road, at, 0.5f * std::max(size.x, size.z) + 4.0f)) continue;
            at.y = groundY + 0.5f * size.y;
            p.addBox(at, size, yawOf(s.forward), kHouseColours[id % 4]);
            // A darker flat roof slab so blocks read as buildings from the chase camera.
            p.addBox(at + glm::vec3(0, 0.5f * size.y + 0.15f, 0),
                     glm::vec3(size.x + 0.4f, 0.3f, size.z + 0.4f), yawOf(s.forward),
                     glm::vec4(0.30f, 0.28f, 0.27f, 1.0f));
        }
    }
}

void treePieces(Pieces& p, const std::vector<TrackSample>& road, float groundY, float spacing, float minOut,
                float spread) {
    const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(spacing / 3.0f));
    for (std::size_t i = 0; i < road.size(); i += step) {
        const TrackSample& s = road[i];
        for (int side = -1; side <= 1; side += 2) {
            const auto id = static_cast<std::uint32_t>(i * 2 + (side > 0 ? 1 : 0));
            // Leaves out about three places in ten, which breaks up the even spacing.
            if (hash01(id, 5) < 0.3f) continue;
            const float out = 0.5f * s.width + minOut + spread * hash01(id, 6);
            glm::vec3 at = s.position + rightOf(s.forward) * (out * static_cast<float>(side));
            // One metre less than the tree's own offset: on the inside of a bend, neighbouring
            // samples lie slightly nearer than the one it was placed from.
            if (!clearOfRoad(road, at, minOut - 1.0f)) continue;
            at.y = groundY;
            p.addTree(at, 6.0f + 4.0f * hash01(id, 7));
        }
    }
}

// Raised road stands on an earth bank: a slab under each stretch, from the road down to the ground.
void embankmentPieces(Pieces& p, const std::vector<TrackSample>& road, float groundY) {
    const glm::vec4 earth(0.45f, 0.40f, 0.30f, 1.0f);
    for (std::size_t i = 0; i < road.size(); ++i) {
        const TrackSample& a = road[i];
        // The index wraps so the last stretch, back to the first sample, gets its bank too.
        const TrackSample& b = road[(i + 1) % road.size()];
        // Taken from the lower end and sunk a little further, so the flat slab does not come up
        // through a sloping road.
        const float top = std::min(a.position.y, b.position.y) - 0.35f;
        // Also drops negative heights: road at 0 over ground at -0.3 gives a top of -0.35, below
        // the ground.
        if (top - groundY < 0.5f) continue;
        const glm::vec3 mid = 0.5f * (a.position + b.position);
        // Length in plan, since the slab lies level; the 0.6 m added below makes neighbouring
        // slabs overlap.
        const float len = glm::length(glm::vec2(b.position.x - a.position.x, b.position.z - a.position.z));
        const glm::vec3 size(a.width + 5.0f, top - groundY, len + 0.6f);
        p.addBox(glm::vec3(mid.x, groundY + 0.5f * size.y, mid.z), size, yawOf(b.position - a.position),
                 earth);
    }
}

void standPieces(Pieces& p, const std::vector<TrackSample>& road, float groundY) {
    const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(150.0f / 3.0f));
    // Starts half a step in: with a step of 50 the stands fall at samples 25, 75 and so on, away
    // from the start line.
    for (std::size_t i = step / 2; i < road.size(); i += step) {
        const TrackSample& s = road[i];
        const float out = 0.5f * s.width + 10.0f;
        glm::vec3 at = s.position - rightOf(s.forward) * out;
        if (!clearOfRoad(road, at, 9.0f)) continue;
        at.y = groundY;
        const float yaw = yawOf(s.forward);
        for (int tier = 0; tier < 4; ++tier) {
            const glm::vec3 offset = -rightOf(s.forward) * (1.6f * static_cast<float>(tier));
            // Centre and height grow together so that each tier rests on the ground: tier 3 is
            // centred at 3.3 m and 6.6 m high. Each tier is 1.6 m further from the road than the
            // last.
            p.addBox(at + offset + glm::vec3(0, 0.6f + 0.9f * tier, 0),
                     glm::vec3(1.6f, 1.2f + 1.8f * tier, 30.0f), yaw,
                     tier % 2 ? glm::vec4(0.25f, 0.35f, 0.65f, 1.0f) : glm::vec4(0.75f, 0.75f, 0.78f, 1.0f));
        }
    }
}

void addMerged(engine::Scene& scene, engine::Object& parent, const Pieces& p, const char* name) {
    // No pieces, no object: an unknown or empty scenery kind ends here.
    if (p.parts.empty()) return;
    engine::Object& o = scene.createObject(name, &parent);
    engine::Mesh merged = engine::mergeMeshes(p.parts);
    // Must come before the mesh is moved into its shared const pointer, after which it can no
    // longer be changed.
    engine::cutIntoCells(merged, engine::defaultCellSize);
    auto mesh = std::make_shared<const engine::Mesh>(std::move(merged));
    o.addComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>(glm::vec4(1.0f)));
}

} // namespace

void addCircuitScenery(engine::Scene& scene, engine::Object& parent, const std::vector<TrackSample>& road,
                       const std::string& kind, float groundY) {
    Pieces p;
    if (kind == "town") {
        townPieces(p, road, groundY);
        treePieces(p, road, groundY, 40.0f, 4.0f, 1.5f);
    } else if (kind == "hills") {
        embankmentPieces(p, road, groundY);
        treePieces(p, road, groundY, 12.0f, 6.0f, 24.0f);
    } else if (kind == "fast") {
        standPieces(p, road, groundY);
        treePieces(p, road, groundY, 30.0f, 14.0f, 30.0f);
    }
    addMerged(scene, parent, p, "Scenery");
}

// Positions are fixed numbers rather than taken from a road, as every circuit shares this
// straight, with the line at z = 0.
void addStraightScenery(engine::Scene& scene, engine::Object& parent) {
    Pieces p;
    const glm::vec4 steel(0.70f, 0.72f, 0.76f, 1.0f), banner(0.85f, 0.12f, 0.10f, 1.0f);
    // The gantry stands clear of the widest road (18 m) and its barriers.
    p.addBox({-11.5f, 3.5f, 0.0f}, {0.8f, 7.0f, 0.8f}, 0.0f, steel);
    p.addBox({11.5f, 3.5f, 0.0f}, {0.8f, 7.0f, 0.8f}, 0.0f, steel);
    // Spans x from -12 to 12 and starts at 6.5 m, so it covers the tops of the 7 m posts.
    p.addBox({0.0f, 7.2f, 0.0f}, {24.0f, 1.4f, 0.6f}, 0.0f, banner);
    // The tiers rise away from the road, each standing on y = 0; the last is 8.4 m high, under the
    // roof at 10 m.
    for (int tier = 0; tier < 5; ++tier)
        p.addBox({-16.0f - 1.8f * tier, 0.6f + 0.9f * tier, -40.0f}, {1.8f, 1.2f + 1.8f * tier, 70.0f}, 0.0f,
                 tier % 2 ? glm::vec4(0.20f, 0.30f, 0.62f, 1.0f) : glm::vec4(0.78f, 0.78f, 0.80f, 1.0f));
    p.addBox({-26.0f, 10.0f, -40.0f}, {3.0f, 0.4f, 72.0f}, 0.0f, steel);
    addMerged(scene, parent, p, "StraightScenery");
}

} // namespace game
