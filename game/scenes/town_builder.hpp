// TownBuilder: the town's scenery builder, whose streets, buildings and street furniture are laid by the
// files town_markings.cpp, town_buildings.cpp and town_furniture.cpp.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_builders.hpp"
#include "game/scenes/town_geometry.hpp"
#include "game/scenes/town_look.hpp"

namespace engine {
class Scene;
class Object;
} // namespace engine

namespace game {
struct CityLayout;
struct TownSceneryOptions;
struct TownSceneryResult;
} // namespace game

namespace game::town {

// ---- The parts of the street layout the scenery reads ----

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

TownLayout fromCity(const CityLayout& city);

// Height above the ground of each flat layer: far enough apart for the depth buffer at the camera's range.
inline constexpr float kWalkLift = 0.015f;
inline constexpr float kRoadLift = 0.03f;
inline constexpr float kPaintLift = 0.045f;
inline constexpr float kChunk =
    120.0f; // metres per side of one merged block of scenery: coarse culling, few draws

// Flat pieces are kept apart by kind so each street block's mesh can list them top layer first.
enum Layer { Paint, Road, Walk, Solid, Glow, LayerCount };

class TownBuilder {
public:
    TownBuilder(engine::Scene& scene, const TownLayout& layout, const TownLook& look,
                TownSceneryResult& result)
        : scene(scene), layout(layout), look(look), palette(look.palette), result(result), rng(look.seed) {}

    void build(const TownSceneryOptions& options);

private:
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    float uniform(glm::vec2 range) { return uniform(range.x, range.y); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    int between(int fewest, int most) { return fewest + pick(most - fewest + 1); }

    // town_scenery.cpp: the frame of the town, its merged meshes and the parked cars.
    void measure();
    engine::Mesh& chunk(Layer layer, const glm::vec3& at);
    void add(Layer layer, const engine::Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint,
             const glm::vec3& at);
    void addGround();
    static int parkedCarCount(const TownSceneryOptions& options);
    void addParkedCars(int count);
    std::shared_ptr<engine::Material> material(const char* name, int queue);
    void addRenderer(const std::string& name, engine::Mesh&& mesh, std::shared_ptr<engine::Material> material,
                     bool castShadows);
    void addRenderer(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                     std::shared_ptr<engine::Material> material, bool castShadows);
    void flush();
    static std::string chunkName(const char* kind, const std::pair<int, int>& key);

    // town_markings.cpp: tarmac, pavement, road paint, the brake zone's stripes and the ramp's look.
    void addStreet(int index);
    bool onOtherStreet(glm::vec3 p, int index, float margin) const;
    bool nearBend(glm::vec3 p, const Street& s) const;
    void addMarkings(int index);
    void addBrakeZone(const Box& zone);
    void addRamp(const Box& ramp);

    // town_buildings.cpp: rows of buildings along the streets.
    bool footprintFree(const Footprint& f, float streetMargin) const;
    void addBuildingsAlong(int index);
    void addBuilding(const glm::vec3& base, const Footprint& f);

    // town_furniture.cpp: lamp posts, street trees and the parks.
    bool treeSpotFree(glm::vec2 p, float radius) const;
    void addTree(const glm::vec3& base);
    void addLampPost(const glm::vec3& base, const glm::vec3& towardsRoad);
    void addStreetFurniture(int index);
    void addParks();

    // Queues only order the opaque drawing: what covers most goes first so the depth test throws away
    // the layers beneath (blocks, then streets, then the grass) instead of shading every one of them.
    static constexpr int drawnFirst = engine::RenderQueue::Geometry;
    static constexpr int drawnSecond = engine::RenderQueue::Geometry + 1;
    static constexpr int drawnLast = engine::RenderQueue::Geometry + 2;

    engine::Scene& scene;
    const TownLayout& layout;
    const TownLook& look;
    const TownPalette& palette;
    TownSceneryResult& result;
    std::mt19937 rng; // seeded by the look: the town is the same every run and leaves the game's dice alone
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

} // namespace game::town
