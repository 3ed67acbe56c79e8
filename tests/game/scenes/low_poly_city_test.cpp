// Scene 11 "LowPolyCity": the chosen car placed and drivable, the town's triggers, and a refused broken car.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/ui/touch_axis_button.hpp"
#include "game/input/playerController.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/pauseGame.hpp"
#include "game/scenes/low_poly_city.hpp"
#include "game/scenes/low_poly_city_layout.hpp"
#include "game/scenes/low_poly_city_rules.hpp"
#include "game/vehicle/ApplyBrakes.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

using cartest::CarWorld;

// Builds the free-drive town in a fixture world and checks the result struct that comes back, then
// steps the world to watch the car drive and jump. The options carry the paths of the car
// catalogue and the layout, so the refusal tests point them at a bad or missing file while the
// other tests use the defaults. A refused build returns ok false with an error text and leaves no
// Drive in the scene. The race settings are static fields that outlive a scene, so one test checks
// that unloading restores them. The layout parser is also tested on its own, without a world.
class LowPolyCityTest : public ::testing::Test {
protected:
    // quiet() has to be static to serve as the default argument, since a default argument has no
    // object to call it on.
    game::LowPolyCityResult build(game::LowPolyCityOptions options = quiet()) {
        return game::buildLowPolyCityOrRefuse(*world.scene, options);
    }
    static game::LowPolyCityOptions quiet() {
        game::LowPolyCityOptions o;
        o.scenery = false; // the look is tested with the render work
        o.hud = false;
        return o;
    }
    CarWorld world{"LowPolyCity"};
};

TEST_F(LowPolyCityTest, ThePlayersChosenCarStartsAtTheSpawnUnderThePlayersControl) {
    // Must come before build(), which takes the car from the profile; with nothing stored the
    // index would be 0.
    world.profile->setInt("playerCar", 5);
    const game::LowPolyCityResult city = build();
    ASSERT_TRUE(city.ok) << city.error;
    // The spawn is read from the layout file rather than written out here, so moving it in the
    // content does not break the test.
    const game::CityLayout layout = game::loadCityLayout(game::defaultCityLayoutPath());
    ASSERT_TRUE(layout.ok) << layout.error;
    EXPECT_EQ(city.carIndex, 5);
    EXPECT_EQ(city.car.root->name, "stinger");
    // No frame has run yet, so physics has not moved the body; after a few steps this tight
    // tolerance could fail.
    EXPECT_LT(glm::length(city.car.body->transform.position() - layout.spawnPosition), 1e-4f);
    EXPECT_TRUE(city.car.controller->enabled());
    EXPECT_EQ(city.monitor->pCar, city.car.root);
    EXPECT_EQ(city.monitor->handBrake, city.controls.handBrake);
    EXPECT_EQ(city.careerMonitor->HandBrake, city.controls.handBrake);
    for (engine::Object* c : {city.controls.left, city.controls.right, city.controls.accel,
                              city.controls.brake, city.controls.handBrake, city.controls.rightForAuto})
        EXPECT_NE(c->getComponent<engine::TouchAxisButton>(), nullptr) << c->name;
    EXPECT_EQ(city.controls.handBrake->getComponent<engine::TouchAxisButton>()->axisName, "Jump");
    EXPECT_FALSE(city.controls.pauseMenu->activeSelf());
    EXPECT_FALSE(city.controls.controlPanel->activeSelf());
    EXPECT_EQ(world.scene->findObjectOfType<game::pauseGame>(), city.controls.pause);
    EXPECT_NE(city.brakeZone->getComponent<game::ApplyBrakes>(), nullptr);
}

TEST_F(LowPolyCityTest, CheckpointsAreNumberedTriggersInDrivingOrder) {
    const game::LowPolyCityResult city = build();
    ASSERT_TRUE(city.ok) << city.error;
    world.frames(1);
    const auto& cps = city.checkpoints->children();
    ASSERT_GE(cps.size(), 4u);
    // Position in the list and name must agree, child 0 being "0", child 1 "1" and so on.
    for (std::size_t i = 0; i < cps.size(); ++i) {
        EXPECT_EQ(cps[i]->name, std::to_string(i));
        EXPECT_EQ(cps[i]->tag, "checkpoint");
        EXPECT_TRUE(cps[i]->getComponent<engine::BoxCollider>()->isTrigger);
    }
}

TEST_F(LowPolyCityTest, WithoutAChoiceOrWithABadOneTheFirstCarDrives) {
    EXPECT_EQ(build().carIndex, 0);
    // A second world, because the fixture's scene already holds the town built just above.
    CarWorld other{"LowPolyCity"};
    other.profile->setInt("playerCar", 42);
    const game::LowPolyCityResult city = game::buildLowPolyCityOrRefuse(*other.scene, quiet());
    ASSERT_TRUE(city.ok);
    EXPECT_EQ(city.carIndex, 0);
    EXPECT_TRUE(other.sink->contains(
        "LowPolyCity: \"playerCar\" holds 42, which is no car; the first car drives instead"));
}

TEST_F(LowPolyCityTest, TheCarDrivesRoundToTheFirstCheckpointWithTheArrowScheme) {
    const game::LowPolyCityResult city = build();
    ASSERT_TRUE(city.ok) << city.error;
    const glm::vec3 start = city.car.body->transform.position();
    // lap turns 1 at the first checkpoint, not after a full round; lastCp below confirms which
    // checkpoint counted.
    const float t = world.until([&] { return city.car.cpm->lap == 1; }, 10.0f);
    EXPECT_GT(t, 0.0f) << "the car reaches checkpoint 0 under its fixed arrow-scheme throttle";
    EXPECT_EQ(city.car.cpm->lastCp, city.checkpoints->child(0));
    EXPECT_GT(city.car.body->transform.position().z, start.z + 20.0f);
}

TEST_F(LowPolyCityTest, FreeDriveRacesAtOnceWithoutAFinishAndPutsTheFlagsBack) {
    // Set before the build, to a value other than the endless one, so that a restored count can be
    // told from one that was left changed.
    game::raceMonitor::totallaps = 1;
    {
        CarWorld city{"LowPolyCity"};
        ASSERT_TRUE(game::buildLowPolyCityOrRefuse(*city.scene, quiet()).ok);
        EXPECT_TRUE(game::raceMonitor::racing);
        EXPECT_EQ(game::raceMonitor::totallaps, game::FreeDriveRules::endlessLaps);
        // Unloads by hand while the world is still alive, which shows that the flags go back with
        // the scene and not with the world's destruction.
        city.rt.unloadScenes();
        EXPECT_FALSE(game::raceMonitor::racing);
        EXPECT_EQ(game::raceMonitor::totallaps, 1);
    }
}

TEST_F(LowPolyCityTest, TheRampLaunchesACarThatLandsOnItsWheels) {
    const game::LowPolyCityResult city = build();
    ASSERT_TRUE(city.ok) << city.error;
    const game::CityLayout layout = game::loadCityLayout(game::defaultCityLayoutPath());
    world.frames(1);
    // Switched off so that the controller's own throttle does not compete with the scripted driver
    // added next.
    city.car.controller->setEnabled(false);
    city.car.root->addComponent<cartest::ScriptedDriver>().drive = [](game::Drive& d) { d.Go(0.6f, 0, 0); };
    // Half the ramp's length plus 15 of run-up before its position: a ramp 10 long puts the car 20
    // back along z.
    const glm::vec3 runUp = layout.ramp.position - glm::vec3(0, 0, 0.5f * layout.ramp.length + 15.0f);
    // The quaternion is the identity (w comes first), so the car faces +z, the way of the run-up
    // and of the velocity set next.
    city.car.body->transform.setPositionAndRotation(runUp + glm::vec3(0, 0.9f, 0), glm::quat(1, 0, 0, 0));
    city.car.rb->setVelocity({0, 0, 17});
    bool flew = false;
    float lowestUp = 1.0f;
    for (int i = 0; i < 200; ++i) {
        world.frames(1);
        int grounded = 0;
        for (auto* w : city.car.wheels) grounded += w->isGrounded();
        // One frame with no wheel on the ground is enough, and it stays remembered after the
        // landing.
        flew = flew || grounded == 0;
        lowestUp = std::min(lowestUp, city.car.body->transform.up().y);
    }
    EXPECT_TRUE(flew);
    // up().y is the cosine of the body's lean, so 0.7 allows about 45 degrees in the worst frame,
    // in the air as well as on landing.
    EXPECT_GT(lowestUp, 0.7f);
}

// Writes a copy of the real catalogue with one mass made negative, so the rest of the file stays
// as it is and only that field can cause the refusal.
class BrokenCatalog : public LowPolyCityTest {
protected:
    void SetUp() override {
        std::ifstream in(game::defaultCarCatalogPath());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        // Matched as plain text, so the spacing in the catalogue counts; if no car is written this
        // way, the assertion below stops the test before its body runs.
        const std::string from = "\"mass\": 1300";
        const auto at = s.find(from); // the first car of that mass
        ASSERT_NE(at, std::string::npos);
        s.replace(at, from.size(), "\"mass\": -1300");
        path = std::filesystem::path(KESTRUNE_BINARY_DIR) / "broken_cars.json";
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // build reads it.
        std::ofstream(path) << s;
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST_F(BrokenCatalog, IsRefusedWithTheReasonAndNoCarIsPlaced) {
    game::LowPolyCityOptions o = quiet();
    o.carsPath = path.string();
    const game::LowPolyCityResult city = build(o);
    EXPECT_FALSE(city.ok);
    // The first car of mass 1300 is the one named here; reordering the catalogue or changing
    // masses can call for another number and name.
    EXPECT_NE(city.error.find(path.string() + ": car 3 \"peyote\": field \"mass\" must be positive"),
              std::string::npos)
        << city.error;
    EXPECT_TRUE(world.sink->contains("LowPolyCity refused: " + city.error));
    EXPECT_EQ(world.scene->findObjectOfType<game::Drive>(), nullptr);
    EXPECT_NE(world.scene->find("Reason"), nullptr) << "the player is told why";
    EXPECT_NE(world.scene->find("changeScene"), nullptr);
    world.frames(5); // and nothing breaks while the refusal is shown
}

TEST_F(LowPolyCityTest, ABrokenLayoutIsRefusedToo) {
    game::LowPolyCityOptions o = quiet();
    o.layoutPath = std::string(KESTRUNE_BINARY_DIR) + "/missing_city.json";
    const game::LowPolyCityResult city = build(o);
    EXPECT_FALSE(city.ok);
    EXPECT_NE(city.error.find("missing_city.json: cannot be read"), std::string::npos) << city.error;
    EXPECT_EQ(world.scene->findObjectOfType<game::Drive>(), nullptr);
}

TEST(CityLayout, NamesTheFieldThatIsWrong) {
    // The other sections are filled in, so the ramp's length of -1 is what the parser has to stop
    // at.
    const game::CityLayout bad = game::parseCityLayout(
        R"({"ground": {"size": [400, 400], "y": 0},
            "streets": [{"width": 10, "points": [[0, 0, 0], [0, 0, 100]]}], "ramp": {"position": [0,0,0], "yaw": 0,
            "width": 8, "length": -1, "height": 1}, "brakeZone": {"position": [0,0,0], "yaw": 0, "size": [1,1,1]},
            "checkpoints": {"size": [1,1,1], "items": [{"position": [0,0,0], "yaw": 0}]},
            "spawn": {"position": [0,1,0], "yaw": 0}})",
        "city.json");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.error, "city.json: ramp: field \"length\" must be positive and below 1000, not -1");
    // 1e999 is beyond what a double can hold. The other sections are absent too, yet the number is
    // what must be reported.
    const game::CityLayout huge =
        game::parseCityLayout(R"({"ground": {"size": [1e999, 400], "y": 0}})", "city.json");
    EXPECT_FALSE(huge.ok);
    // rfind with position 0 tests only the start of the text, so the rest of the message may vary.
    EXPECT_EQ(huge.error.rfind("city.json: holds a number too large to read", 0), 0u) << huge.error;
}

} // namespace
