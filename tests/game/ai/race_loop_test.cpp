// A headless race of four computer cars over three laps of the test loop, once per seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/ai/AiController.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/nameUIController.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/car_catalog.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/track_builder.hpp"

namespace {

constexpr int kCars = 4;
constexpr int kLaps = 3;
constexpr float kFrame = engine::kPhysicsStep; // one physics step a frame, as the headless game runs
constexpr float kSettle = 1.0f;                // on the grid before the start, wheels settling
// Seconds counted from the start signal, so the settling time is not part of it.
constexpr float kTimeLimit = 420.0f;
constexpr float kStuckLimit = 10.0f;
constexpr float kStuckRadius = 3.0f; // a car that stays within this of one spot is stuck there

// Test-side record of one car. The pointers belong to the scene, and a finishedAt below zero means
// the car is still racing.
struct Racer {
    std::string name;
    engine::Object* body = nullptr;
    game::checkpointManager* cpm = nullptr;
    glm::vec3 anchor{0.0f}; // where the car last came to be after leaving kStuckRadius behind
    float anchoredAt = 0.0f;
    float longestStuck = 0.0f;
    float finishedAt = -1.0f;
};

// SetUp loads the catalog and the track layout, buildScene turns them into a scene and fills
// racers, and watch then follows those racers frame by frame and fills finishOrder.
class RaceLoop : public ::testing::TestWithParam<int> {
protected:
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    game::CarCatalog catalog;
    game::TrackLayout layout;
    std::vector<Racer> racers;
    std::vector<int> finishOrder;

    void SetUp() override {
        rt.provide<engine::Profile>(profile.get());
        profile->setInt("Multiplayer", 11);
        rt.time().fixedDeltaTime = engine::kPhysicsStep;
        // Must come before the scene is loaded, because buildScene draws the grid order and the
        // car models from this generator.
        rt.random().reseed(static_cast<std::uint64_t>(GetParam()));
        game::raceMonitor::racing = false;
        game::raceMonitor::totallaps = kLaps;
        catalog = game::loadCarCatalog(game::defaultCarCatalogPath());
        ASSERT_TRUE(catalog.ok) << catalog.error;
        std::string error;
        ASSERT_TRUE(game::loadTrackLayout(std::string(KESTRUNE_SOURCE_DIR) + "/content/tracks/test_loop.json",
                                          layout, error))
            << error;
    }
    // These are statics that outlive the fixture; left as they are, they would leak into the next
    // test in the same process.
    void TearDown() override {
        game::raceMonitor::racing = false;
        game::raceMonitor::totallaps = 1;
        game::leaderBoard::reset();
    }

    // The name tag as the car's drive component makes it: its text is the registered name.
    void addNameTag(engine::Scene& s, const game::CarParts& car, const std::string& name) {
        engine::Object& tag = s.createObject("NameTag");
        tag.addComponent<engine::UiRect>();
        tag.addComponent<engine::Text>().text = name;
        tag.addComponent<engine::CanvasGroup>();
        auto& place = s.createObject("Place", &tag).addComponent<engine::Text>();
        auto& ui = tag.addComponent<game::nameUIController>();
        ui.target = car.body;
        ui.lapDisplay = &place;
        ui.carRend = car.body->findChild("Shell")->getComponent<engine::MeshRenderer>();
    }

    // A failed ASSERT here only leaves this function, so the test body checks the number of racers
    // after loading.
    void buildScene(engine::Scene& s) {
        s.createObject("Panel");
        s.createObject("Results").addComponent<game::displayLeaderboard>(); // starts before the tags
        game::BuiltTrack track = game::buildTrack(s, layout);
        ASSERT_TRUE(track.ok) << track.error;
        ASSERT_GE(track.gridSlots.size(), static_cast<std::size_t>(kCars));
        // The seed picks the cars and shuffles the grid.
        std::vector<int> slots(kCars);
        for (int i = 0; i < kCars; ++i) slots[i] = i;
        // A Fisher-Yates shuffle with an exclusive upper bound: for i = 3 the partner is one of
        // slots 0 to 3, so a slot may also stay put.
        for (int i = kCars - 1; i > 0; --i) std::swap(slots[i], slots[rt.random().range(0, i + 1)]);
        for (int i = 0; i < kCars; ++i) {
            // Each car draws on its own, so two can get the same model.
            const game::CarModel& model =
                catalog.cars[rt.random().range(0, static_cast<int>(catalog.cars.size()))];
            game::AiController* ai = nullptr;
            game::CarParts car =
                game::buildCarTemplate(s, model, [&](const game::CarParts& p) { ai = p.ai; });
            const engine::Transform& slot = track.gridSlots[slots[i]]->transform;
            // Placed 0.3 above the slot, so the car drops onto its wheels during kSettle.
            car.root->transform.setPositionAndRotation(slot.position() + glm::vec3(0, 0.3f, 0),
                                                       slot.rotation());
            ai->setEnabled(true);
            Racer r;
            // The index keeps names unique when models repeat. The same string goes to the name
            // tag, which lets the test compare leaderboard places with its own crossing order.
            r.name = "AI" + std::to_string(i) + " " + model.name;
            r.body = car.body;
            r.cpm = car.cpm;
            addNameTag(s, car, r.name);
            racers.push_back(r);
        }
    }

    // A respawn counts as getting unstuck: it is the driver's own way out.
    void watch(float now) {
        for (int i = 0; i < kCars; ++i) {
            Racer& r = racers[i];
            if (r.finishedAt >= 0.0f) continue; // finished cars drive on blindly and may stop anywhere
            const glm::vec3 p = r.body->transform.position();
            if (glm::distance(p, r.anchor) > kStuckRadius) {
                r.anchor = p;
                r.anchoredAt = now;
            }
            r.longestStuck = std::max(r.longestStuck, now - r.anchoredAt);
            // The lap counter goes one past the total when the last lap is done, so with three
            // laps a car has finished at lap 4.
            if (r.cpm->lap == kLaps + 1) {
                r.finishedAt = now;
                finishOrder.push_back(i);
            }
        }
    }
};

TEST_P(RaceLoop, FourCarsFinishThreeLapsInCrossingOrder) {
    rt.sceneList().add(0, "RaceLoop", [this](engine::Scene& s) { buildScene(s); });
    rt.loadSceneImmediately(0);
    ASSERT_EQ(racers.size(), static_cast<std::size_t>(kCars));
    while (rt.time().time < kSettle) rt.frame(kFrame);
    // Until this is set the drivers give no input, so the cars only settle on the grid.
    game::raceMonitor::racing = true;
    const float start = static_cast<float>(rt.time().time);
    // Anchors are taken afresh here, so that neither the drop onto the grid nor the wait before
    // the start counts as being stuck.
    for (Racer& r : racers) {
        r.anchor = r.body->transform.position();
        r.anchoredAt = start;
    }

    std::vector<std::string> placesAtFinish;
    // Ends with the last finisher or at the time limit, so a car that never gets round fails the
    // checks below instead of hanging the test.
    while (finishOrder.size() < static_cast<std::size_t>(kCars) && rt.time().time < start + kTimeLimit) {
        rt.frame(kFrame);
        watch(static_cast<float>(rt.time().time));
        // Copied in the very frame the last car finishes, after watch has recorded it, because the
        // cars drive on afterwards.
        if (finishOrder.size() == static_cast<std::size_t>(kCars) && placesAtFinish.empty())
            placesAtFinish = game::leaderBoard::getPlaces();
    }

    for (const Racer& r : racers) {
        // A car that ran out of time still has -1 here, and the message tells where it stopped; a
        // low y points to a fall off the track.
        EXPECT_GE(r.finishedAt, 0.0f)
            << r.name << " stopped at lap " << r.cpm->lap << " checkpoint " << r.cpm->checkPoint
            << ", body at y " << r.body->transform.position().y;
        EXPECT_LE(r.longestStuck, kStuckLimit) << r.name;
    }
    // Fatal, so that an incomplete crossing order is not compared with the leaderboard as well.
    ASSERT_EQ(finishOrder.size(), static_cast<std::size_t>(kCars));
    std::vector<std::string> crossing;
    for (int i : finishOrder) crossing.push_back(racers[i].name);
    EXPECT_EQ(placesAtFinish, crossing);
    for (int i : finishOrder) RecordProperty(racers[i].name, std::to_string(racers[i].finishedAt - start));
}

// Range leaves out its end, so the seeds are 1 to 10.
INSTANTIATE_TEST_SUITE_P(Seeds, RaceLoop, ::testing::Range(1, 11));

} // namespace
