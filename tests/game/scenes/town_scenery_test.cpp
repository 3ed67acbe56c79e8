// The town's scenery from the real street layout: what it holds, that it keeps off the streets, its cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/scenes/low_poly_city_layout.hpp"
#include "game/scenes/town_look.hpp"
#include "game/scenes/town_scenery.hpp"

namespace {

// Builds the town from the shipped layout file and compares what stands in the scene with the
// builder's own counters and with the streets, which are loaded separately. The two helpers work
// on the ground plane, with a point's x and z as a 2D vector, and give the distance from a point
// to the nearest street edge. The fixture's result is filled only once build() has loaded the
// scene, so tests call build() before reading it. The look tests go round the fixture: they parse
// edited data, or build several towns to compare their seeds.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    // t is where p projects onto the segment, clamped to its ends. For a (0,0), b (10,0) and p
    // (13,4), 130/100 = 1.3 becomes 1, so the distance is measured to b and is 5; unclamped it
    // would be 4. The ends must differ, because the squared length is the divisor.
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Distance from a ground point to the nearest carriageway edge.
float clearance(glm::vec2 p, const game::CityLayout& city) {
    // This large start value is also the answer for a layout without streets, where every point
    // counts as clear.
    float best = 1e9f;
    for (const auto& s : city.streets) {
        std::vector<glm::vec3> pts = s.points;
        // A closed street does not repeat its first point, so it is appended here to measure the
        // last stretch too. pts is a copy, which leaves the layout unchanged.
        if (s.closed) pts.push_back(pts.front());
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            best = std::min(best, distanceToSegment(p, {pts[i].x, pts[i].z}, {pts[i + 1].x, pts[i + 1].z}) -
                                      s.width * 0.5f);
    }
    // The result is negative on the carriageway itself: 3 m from the centre line of a 10 m street
    // gives 3 - 5 = -2.
    return best;
}

struct Town : ::testing::Test {
    engine::Runtime rt;
    game::TownSceneryResult result;
    game::CityLayout city = game::loadCityLayout(game::defaultCityLayoutPath());

    void build(const std::string& path) {
        // The builder captures path by reference and writes to result, so the scene has to be
        // loaded before build() returns, as happens below.
        rt.sceneList().add(0, "Town", [&](engine::Scene& s) {
            game::TownSceneryOptions options;
            options.parkedCars = 0;
            result = game::addTownScenery(s, path, options);
        });
        rt.loadSceneImmediately(0);
    }
};

} // namespace

TEST_F(Town, RealLayoutMakesAWholeTownInAFewMeshes) {
    ASSERT_TRUE(city.ok) << city.error;
    build(game::defaultCityLayoutPath());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_GE(result.buildings, 30);
    EXPECT_GE(result.trees, 60);
    EXPECT_GE(result.lampPosts, 20);

    int renderers = 0;
    long triangles = 0;
    // Meshes and triangles are counted again from the scene's objects, so the builder's reported
    // totals are checked against what was really added.
    for (auto& o : rt.activeScene()->objects())
        if (auto* r = o->getComponent<engine::MeshRenderer>()) {
            ++renderers;
            triangles += static_cast<long>(r->mesh->triangleCount());
            EXPECT_TRUE(r->mesh->isValid()) << o->name;
        }
    EXPECT_EQ(renderers, result.meshes);
    EXPECT_LE(renderers, 40) << "static scenery should be merged into few meshes";
    EXPECT_EQ(triangles, result.triangles);
    EXPECT_LT(triangles, 60000) << "a software renderer has to draw this every frame";
}

TEST_F(Town, BuildingsHaveCollidersAndStandOffTheStreets) {
    ASSERT_TRUE(city.ok) << city.error;
    build(game::defaultCityLayoutPath());
    int colliders = 0;
    for (auto& o : rt.activeScene()->objects()) {
        auto* box = o->getComponent<engine::BoxCollider>();
        // Other objects may carry box colliders too; only those named Building are counted and
        // measured.
        if (!box || o->name != "Building") continue;
        ++colliders;
        // Every corner of the block clears the carriageway and its pavement.
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                // The corner is taken in the block's own space and then transformed, so a rotated
                // building is measured at its true corners. Height does not matter, since
                // clearance() looks at x and z only.
                glm::vec3 corner =
                    o->transform.transformPoint(glm::vec3(sx * box->size.x, 0.0f, sz * box->size.z));
                // The margin is counted from the street's edge, not its centre: beside a 10 m
                // street a corner has to be more than 8 m from the centre line.
                EXPECT_GT(clearance({corner.x, corner.z}, city), 3.0f) << "a building stands on a street";
            }
        // Nothing is built over the spawn point or the ramp.
        const glm::vec3 local = o->transform.inverseTransformPoint(city.spawnPosition);
        // In the building's own space the footprint is a plain rectangle whatever its rotation. A
        // point is inside only when both axes are within half the size, so for a 10 by 8 block |x|
        // < 5 and |z| < 4.
        EXPECT_FALSE(std::fabs(local.x) < box->size.x * 0.5f && std::fabs(local.z) < box->size.z * 0.5f);
        const glm::vec3 ramp = o->transform.inverseTransformPoint(city.ramp.position);
        EXPECT_FALSE(std::fabs(ramp.x) < box->size.x * 0.5f + 2.0f &&
                     std::fabs(ramp.z) < box->size.z * 0.5f + 2.0f);
    }
    // Equal counts mean that no building was reported without a collider.
    EXPECT_EQ(colliders, result.buildings);
}

TEST_F(Town, MissingLayoutAddsNothingAndSaysWhy) {
    build("/nonexistent/low_poly_city.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("/nonexistent/low_poly_city.json"), std::string::npos) << result.error;
    // This looks for an object named Town. The scene entry of the same name is still loaded, only
    // without that object.
    EXPECT_EQ(rt.activeScene()->find("Town"), nullptr);
}

TEST(TownLook, TheShippedLookIsReadAndABrokenOneNamesItsField) {
    const game::TownLook look = game::loadTownLook(game::defaultCityLayoutPath());
    ASSERT_TRUE(look.ok) << look.error;
    // These are the values in the shipped data file, so changing them there means changing them
    // here.
    EXPECT_EQ(look.seed, 20240611u);
    EXPECT_EQ(look.palette.walls.size(), 7u);
    EXPECT_EQ(look.palette.leaves.size(), 3u);
    EXPECT_EQ(look.buildings.mostTowerFloors, 9);

    std::ifstream in(game::defaultCityLayoutPath());
    nlohmann::json file = nlohmann::json::parse(in);
    // Only the parsed copy in memory is altered. The name city.json passed below is just the label
    // that the error messages begin with.
    file["look"]["buildings"]["towerChance"] = 1.5;
    const game::TownLook bad = game::parseTownLook(file.dump(), "city.json");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.error, "city.json: look.buildings: field \"towerChance\" must be between 0 and 1, not 1.5");
    // Removing the whole block also removes the bad towerChance, so the error now concerns the
    // missing field.
    file.erase("look");
    EXPECT_EQ(game::parseTownLook(file.dump(), "city.json").error, "city.json: field \"look\" is missing");
}

// The town's draws come from the seed in its data: the same seed builds the same town, another seed
// another one, whatever the game's own generator holds.
TEST(TownLook, TheSeedInTheDataDecidesWhereTheBuildingsStand) {
    const game::CityLayout city = game::loadCityLayout(game::defaultCityLayoutPath());
    game::TownLook look = game::loadTownLook(game::defaultCityLayoutPath());
    ASSERT_TRUE(city.ok && look.ok);
    // Each call builds a town in a fresh Runtime. look is captured by reference, so the seed
    // changed further down takes effect in the next call.
    auto buildings = [&](std::uint64_t gameSeed) {
        engine::Runtime rt;
        rt.random().reseed(gameSeed);
        std::vector<glm::vec3> at;
        rt.sceneList().add(0, "Town", [&](engine::Scene& s) {
            game::TownSceneryOptions options;
            options.parkedCars = 0;
            game::addTownScenery(s, city, look, options);
        });
        rt.loadSceneImmediately(0);
        for (auto& o : rt.activeScene()->objects())
            if (o->name == "Building") at.push_back(o->transform.position());
        return at;
    };
    const std::vector<glm::vec3> first = buildings(1);
    // Positions are compared exactly and in order, so even one building shifted or built in
    // another sequence counts as a different town.
    EXPECT_EQ(buildings(99), first);
    // The game seed goes back to 1, as for first, which leaves the look's seed as the only
    // difference.
    look.seed += 1;
    EXPECT_NE(buildings(1), first);
}
