// A player's car on a scripted line (full throttle, tilting towards the waypoints) finishes the quick race
// and is paid its place reward once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/ai/Circuit.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/single_game.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/SmoothFollow.hpp"

namespace {

// Plays a whole quick race without a person: a component in the scene steers through the input
// layer each frame, while the test steps the runtime until the game-over panel shows. The fixture
// owns the services and lends them to the runtime as raw pointers, so they must outlive the loaded
// scene. Loading the scene fills the shared build result, from which the driver gets its race
// monitor and the test its panel and checkpoints. The player's row on the leaderboard then decides
// how many coins the profile must hold.
constexpr float kStep = engine::kPhysicsStep;

// The player's thumb and wrist: the accelerator held down and the phone tilted towards a point on the
// waypoint loop a little ahead of the car (manual tilt: steer = tilt x 3).
class ScriptedLine : public engine::Component {
public:
    // Both pointers are set by the scene builder after the component is added and are not owned
    // here; update() does nothing while either is null.
    engine::Input* input = nullptr;
    game::raceMonitor* monitor = nullptr;
    void update() override {
        if (!monitor || !monitor->pCar || !input) return;
        // The loop is looked up by tag until it is found and then kept, so the search is not
        // repeated every frame.
        if (!circuit)
            if (engine::Object* loop = scene().findWithTag("circuit"))
                circuit = loop->getComponent<game::Circuit>();
        if (!circuit || circuit->waypoints.empty()) return;
        const engine::Transform& body = monitor->pCar->child(0)->transform;
        const auto n = circuit->waypoints.size();
        // Walk on from the waypoint last aimed at while the next one is nearer, then aim two further on.
        for (int k = 0; k < 8; ++k) {
            // The index wraps, so after the last waypoint comes 0. A tie moves on, and at most 8
            // steps are taken a frame; at is kept between frames, so the walk never turns back to
            // a waypoint already passed.
            const std::size_t next = (at + 1) % n;
            const float dNow = glm::distance(body.position(), circuit->waypoints[at]->transform.position());
            const float dNext =
                glm::distance(body.position(), circuit->waypoints[next]->transform.position());
            if (dNext > dNow) break;
            at = next;
        }
        const glm::vec3 aim = circuit->waypoints[(at + 2) % n]->transform.position();
        const glm::vec3 local = body.inverseTransformPoint(aim);
        // In the body's own axes z is ahead and x is sideways, so the angle in degrees is 0 for a
        // point dead ahead. A point at x 2, z 10 gives 11.3 degrees, steer 0.45 and a tilt of
        // 0.15; from 25 degrees on, the steering is at full lock.
        const float angle = std::atan2(local.x, local.z) * 57.29578f;
        const float steer = std::fmax(-1.0f, std::fmin(1.0f, angle / 25.0f));
        input->setAxisOverride("Vertical", 1.0f);
        // Dividing by 3 cancels the factor that manual tilt applies, so the car receives steer
        // itself.
        input->setEmulatedAcceleration({steer / 3.0f, 0.0f, 0.0f});
    }

private:
    game::Circuit* circuit = nullptr;
    std::size_t at = 0;
};

class ScriptedPlayer : public ::testing::TestWithParam<int> {
protected:
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    engine::SoundBank sounds;
    engine::Input input;
    game::SingleGameResult built;

    void TearDown() override {
        // Members are destroyed in reverse order, the input, sounds and profile before the
        // runtime. Unloading first lets the scene go while everything it was lent still exists.
        rt.unloadScenes();
        // These are statics and outlive the fixture; a racing flag left true could make the next
        // track's test take its race start from the first frame.
        game::raceMonitor::racing = false;
        game::SmoothFollow::playerCar = nullptr;
        game::leaderBoard::reset();
    }
};

// Coins for a zero-based leaderboard row: row 0 pays 5000, row 3 pays nothing, and a row outside
// the board also counts as 0.
int reward(int row) {
    const int paid[4] = {5000, 2500, 1666, 0};
    return row >= 0 && row < 4 ? paid[row] : 0;
}

TEST_P(ScriptedPlayer, FinishesAndIsPaidItsPlaceOnce) {
    rt.provide<engine::Profile>(profile.get());
    rt.provide<engine::SoundBank>(&sounds);
    input.provideTo(rt);
    rt.time().fixedDeltaTime = kStep;
    rt.random().reseed(11);
    profile->setInt("Multiplayer", 11);
    profile->setInt("Controls", 2); // manual tilt: the pedal gives full throttle
    profile->setInt("DownTown", GetParam());
    profile->setInt("playerCar", 3);
    profile->setString("playerName", "Tester");
    profile->setInt("coins", 1000);
    // This only registers the builder; it runs inside loadSceneImmediately, so built is not filled
    // before that call.
    rt.sceneList().add(game::sceneIndex(game::SceneId::SingleGame), "SingleGame", [this](engine::Scene& s) {
        game::SingleGameOptions o;
        o.look = false;
        built = game::buildSingleGame(s, o);
        auto& line = s.createObject("ScriptedLine").addComponent<ScriptedLine>();
        line.input = &input;
        line.monitor = built.monitor;
    });
    rt.loadSceneImmediately(game::sceneIndex(game::SceneId::SingleGame));
    ASSERT_TRUE(built.ok) << built.error;

    const game::raceMonitor& m = *built.monitor;
    // -2 means the panel never showed and -1 that it showed without the player's name on the
    // board; both fail the check after the loop.
    int row = -2;
    double raceStart = -1.0;
    // The limit leaves 240 s after a 7 s countdown, more than the 180 s allowed below, so a slow
    // finish is reported as slow and not as missing.
    while (rt.time().time < 7.0 + 240.0) {
        rt.frame(kStep);
        if (raceStart < 0.0 && game::raceMonitor::racing) raceStart = rt.time().time;
        if (m.gameoverPanel->activeSelf()) {
            // The rows the reward was decided by, as this frame left them.
            const auto* board = rt.activeScene()->findObjectOfType<game::displayLeaderboard>();
            const engine::Text* rows[4] = {board->First, board->Second, board->Third, board->Fourth};
            row = -1;
            for (int i = 0; i < 4 && row < 0; ++i)
                if (rows[i]->text == "Tester") row = i;
            break;
        }
    }
    ASSERT_GE(row, 0) << "the player's car did not finish; it was at checkpoint " << m.cpManager->checkPoint
                      << " of lap " << m.cpManager->lap;
    EXPECT_LE(rt.time().time - raceStart, 180.0);
    EXPECT_EQ(profile->getInt("coins"), 1000 + reward(row));
    // The panel has already been shown, so a reward granted again on later frames would raise the
    // coins above the first sum.
    for (int i = 0; i < 200; ++i) rt.frame(kStep);
    EXPECT_EQ(profile->getInt("coins"), 1000 + reward(row)) << "paid once";
    RecordProperty("place", row + 1);
}

INSTANTIATE_TEST_SUITE_P(Tracks, ScriptedPlayer, ::testing::Values(0, 1, 2));

} // namespace
