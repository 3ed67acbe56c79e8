// The race world: three circuits on one straight and grid, their parts, and which one is in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "game/ai/Circuit.hpp"
#include "game/scenes/race_world.hpp"
#include "game/vehicle/ApplyBrakes.hpp"

namespace {

// Builds the race world in a bare runtime and inspects the parts it hands back, without driving a
// car. A failed build stops in SetUp with its error, so the tests can rely on the circuits being
// there. Which circuit is in force is tested apart from it, on plain objects: applyTrackIndex sets
// the first two, and ThirdCircuitSwitch works out the third from them during a frame.
struct World : ::testing::Test {
    engine::Runtime rt;
    game::RaceWorld world;
    void SetUp() override {
        rt.sceneList().add(0, "World", [this](engine::Scene& s) { world = game::buildRaceWorld(s); });
        rt.loadSceneImmediately(0);
        ASSERT_TRUE(world.ok) << world.error;
    }
};

TEST_F(World, EachCircuitHasItsOwnPartsUnderItsGroup) {
    for (const game::RaceCircuit& c : world.circuits) {
        ASSERT_NE(c.group, nullptr);
        EXPECT_GE(c.checkpoints.size(), 12u) << c.title;
        for (std::size_t k = 0; k < c.checkpoints.size(); ++k) {
            EXPECT_EQ(c.checkpoints[k]->name, std::to_string(k));
            EXPECT_EQ(c.checkpoints[k]->tag, "checkpoint");
            // A checkpoint outside its group would not go along when the circuit is shown or
            // hidden.
            EXPECT_TRUE(c.checkpoints[k]->isDescendantOf(*c.group));
        }
        ASSERT_NE(c.circuit, nullptr);
        EXPECT_EQ(c.circuit->object().tag, "circuit");
        EXPECT_GT(c.circuit->waypoints.size(), 50u);
        ASSERT_NE(c.brakeZone, nullptr);
        EXPECT_NE(c.brakeZone->getComponent<game::ApplyBrakes>(), nullptr);
        EXPECT_TRUE(c.brakeZone->getComponent<engine::BoxCollider>()->isTrigger);
        EXPECT_NE(c.group->findChild("Barriers"), nullptr);
        EXPECT_NE(c.group->findChild("Road"), nullptr);
    }
}

TEST_F(World, TheCircuitsDiffer) {
    // Span between the lowest and highest layout point. A layout without points would give -2e9,
    // so it cannot pass for a flat one.
    auto heights = [](const game::TrackLayout& l) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& p : l.points) lo = std::min(lo, p.position.y), hi = std::max(hi, p.position.y);
        return hi - lo;
    };
    EXPECT_EQ(heights(world.circuits[0].layout), 0.0f) << "the town is flat";
    EXPECT_GT(heights(world.circuits[1].layout), 10.0f) << "the hills have a crest";
    EXPECT_GT(world.circuits[2].length, world.circuits[1].length);
    EXPECT_GT(world.circuits[1].length, world.circuits[0].length);
}

TEST_F(World, TheGridLiesOnTheSharedStraightFacingTheLine) {
    ASSERT_EQ(world.spawnPos.size(), 4u);
    for (const engine::Transform* slot : world.spawnPos) {
        const glm::vec3 p = slot->position();
        // The slots lie behind z = 0 and look along +z, so the cars start by driving towards
        // larger z.
        EXPECT_LT(p.z, 0.0f);
        EXPECT_GT(p.z, -100.0f) << "within the part of the straight all three circuits share";
        EXPECT_LT(std::abs(p.x), 6.0f);
        // Both vectors have length 1, so a dot product of 1 means the same direction; a slot
        // turned backwards would give -1.
        EXPECT_NEAR(glm::dot(slot->forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    }
}

// A respawned car comes back 2 m below a checkpoint's origin (the player's) or 0.5 m above it (a
// computer's): both must be above the road, and the trigger must still span the road.
TEST_F(World, CheckpointOriginsStandAboveTheRoad) {
    for (const game::RaceCircuit& c : world.circuits)
        for (const engine::Object* cp : c.checkpoints) {
            auto* box = cp->getComponent<engine::BoxCollider>();
            // The underside of the trigger in world space. With a centre at 0 and no scaling, a
            // box 8 high ends 4 below the origin and passes, while one 6 high ends exactly 3 below
            // and fails.
            const glm::vec3 bottom =
                cp->transform.transformPoint(box->center - glm::vec3(0, box->size.y * 0.5f, 0));
            // The 3 m limit goes 1 m beyond the 2 m drop of the player's respawn.
            EXPECT_LT(bottom.y, cp->transform.position().y - 3.0f) << c.title << " " << cp->name;
        }
}

struct InForce {
    int index;
    bool first, second, third;
};
class TrackIndex : public ::testing::TestWithParam<InForce> {};

TEST_P(TrackIndex, ThirdCircuitRunsExactlyWhenBothOthersAreHidden) {
    const InForce c = GetParam();
    engine::Runtime rt;
    rt.sceneList().add(0, "S", [](engine::Scene&) {});
    rt.loadSceneImmediately(0);
    engine::Scene& s = *rt.activeScene();
    engine::Object& a = s.createObject("a");
    engine::Object& b = s.createObject("b");
    engine::Object& third = s.createObject("third");
    auto& sw = s.createObject("switch").addComponent<game::ThirdCircuitSwitch>();
    sw.first = &a;
    sw.second = &b;
    sw.third = &third;
    // Only the first two objects are passed in; the third changes when the switch component runs,
    // hence the frame before the checks.
    game::applyTrackIndex(&a, &b, c.index);
    rt.frame(0.02f);
    EXPECT_EQ(a.activeSelf(), c.first);
    EXPECT_EQ(b.activeSelf(), c.second);
    EXPECT_EQ(third.activeSelf(), c.third);
}

// Index 0 or 1 leaves one of the pair active, and 2 hides both, which brings in the third.
// Out-of-range values such as -1 and 3 leave both active, so the third stays hidden.
INSTANTIATE_TEST_SUITE_P(Index, TrackIndex,
                         ::testing::Values(InForce{0, true, false, false}, InForce{1, false, true, false},
                                           InForce{2, false, false, true}, InForce{-1, true, true, false},
                                           InForce{3, true, true, false}));

TEST(RaceWorldFile, ABrokenFileNamesItself) {
    const game::RaceWorldFile f = game::loadRaceWorldFile("/nonexistent/race_world.json");
    EXPECT_FALSE(f.ok);
    EXPECT_NE(f.error.find("/nonexistent/race_world.json"), std::string::npos);
}

} // namespace
