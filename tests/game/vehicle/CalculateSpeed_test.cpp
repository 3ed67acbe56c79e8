// CalculateSpeed: the rounding of the shown speed, and which car writes the "speed" text in which mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/input/playerController.hpp"
#include "game/vehicle/CalculateSpeed.hpp"

using game::CalculateSpeed;

namespace {

// Checks the speed meter in two ways: its rounding as a plain function from a table, and the whole
// meter in a small scene. There the profile's "Multiplayer" number and the enabled state of the
// car's playerController decide whether the meter writes to the text object. build() stores the
// mode before it loads the scene; the tests then run a frame, set the body's velocity and read the
// text after further frames.
struct RoundCase {
    float kmh;
    float shown;
};
class SpeedRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(SpeedRounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(CalculateSpeed::roundSpeed(GetParam().kmh), GetParam().shown);
}

// Exact halves show the rule: 42.5 goes down to 42 and 43.5 up to 44, both even, where rounding
// halves up would give 43 for the first.
INSTANTIATE_TEST_SUITE_P(Table, SpeedRounding,
                         ::testing::Values(RoundCase{42.5f, 42.0f}, RoundCase{43.5f, 44.0f},
                                           RoundCase{48.49f, 48.0f}, RoundCase{2.5f, 2.0f},
                                           RoundCase{3.5f, 4.0f}, RoundCase{0.4f, 0.0f},
                                           RoundCase{57.0f, 57.0f}));

struct Mode {
    int multiplayer;
    bool playersCar; // the car's playerController is enabled
    const char* text;
};

struct SpeedometerScene : ::testing::Test {
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    engine::Text* text = nullptr;
    engine::RigidBody* body = nullptr;
    CalculateSpeed* meter = nullptr;

    void build(int mode, bool playersCar) {
        rt.provide<engine::Profile>(profile.get());
        profile->setInt("Multiplayer", mode);
        rt.sceneList().add(0, "Race", [=, this](engine::Scene& s) {
            text = &s.createObject("speed").addComponent<engine::Text>();
            // Marks a text that has not been written to: the meter writes numbers, so a test that
            // still finds the dashes knows the meter kept away.
            text->text = "--";
            engine::Object& root = s.createObject("Car");
            if (playersCar)
                root.addComponent<game::playerController>();
            else
                root.addDisabledComponent<game::playerController>();
            meter = &root.addComponent<CalculateSpeed>();
            // The body hangs on a child of the object with the meter, so the meter has to look
            // below its own object to find it.
            engine::Object& car = s.createObject("Body", &root);
            body = &car.addComponent<engine::RigidBody>();
            // Without gravity and drag the velocity a test sets stays as it is through the physics
            // steps, and so does the expected number.
            body->setUseGravity(false);
            body->setDrag(0.0f);
        });
        rt.loadSceneImmediately(0);
    }
};

class Speedometer : public SpeedometerScene, public ::testing::WithParamInterface<Mode> {};

} // namespace

TEST_P(Speedometer, ShowsTheLocalPlayersSpeedOnly) {
    build(GetParam().multiplayer, GetParam().playersCar);
    rt.frame(1.0f / 60.0f);
    body->setVelocity(glm::vec3(3.0f, 0.0f, 4.0f)); // 5 m/s = 18 km/h
    for (int i = 0; i < 3; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_EQ(text->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Modes, Speedometer,
                         ::testing::Values(Mode{11, true, "18"}, Mode{12, true, "18"},
                                           // offline every car is this device's own
                                           Mode{0, true, "18"}, Mode{11, false, "--"}, Mode{12, false, "--"},
                                           Mode{1, false, "--"},
                                           // a mode no menu sets: nothing is set up
                                           Mode{5, true, "--"}));

TEST_F(SpeedometerScene, CreationWritesZeroAndTheTextFollowsTheBody) {
    build(11, true);
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(meter->speedText, text);
    EXPECT_EQ(meter->rb, body);
    body->setVelocity(glm::vec3(0.0f, 0.0f, 42.5f / 3.6f));
    rt.frame(1.0f / 60.0f);
    // 42.5 / 3.6 is about 11.81 m/s, and turned back into km/h it can land a hair to either side
    // of the half, so 43 is accepted beside 42.
    EXPECT_NEAR(meter->speed, 42.0f, 1.0f);
    EXPECT_EQ(text->text, std::to_string(static_cast<int>(meter->speed)));
    body->setVelocity(glm::vec3(0.0f));
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(text->text, "0");
}
